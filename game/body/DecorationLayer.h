#pragma once
// The decoration layer of a player's slime: the material over the body that shows the
// record's decoration picture, or nothing.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/data/UserSlimeData.h"

// Decoration item n shows picture n - 1 of `pictures`, tiled `tiling` times each way, at full
// strength; item 0 leaves the layer clear. The picture is looked up first: an item the list
// does not have throws (naming `listName`) and leaves the layer as it was. The layer keeps
// its colour; only its strength changes.
void DressDecorationLayer(engine::Material& decoration, const UserSlimeData& slime,
                          const std::vector<std::shared_ptr<engine::Texture2D>>& pictures, const char* listName,
                          float tiling);

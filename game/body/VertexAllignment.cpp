/*
 * With vertexPosition left at its default, the object sits at the world origin.
 */
#include "game/body/VertexAllignment.h"

#include "engine/core/Transform.h"

void VertexAllignment::Update() { transform().SetPosition(vertexPosition); }

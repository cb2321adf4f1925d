#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "core/SceneIndex.h"

namespace engine {

const Material& DrawItem::surface() const { return *renderer->sharedMaterials[material]; }

const Material* DrawItem::layerSurface() const {
  return layer >= 0 ? renderer->sharedMaterials[layer].get() : nullptr;
}

void DrawList::Build(const Camera& camera) {
  meshes_.clear();
  sprites_.clear();
  opaque_.clear();
  blended_.clear();
  items_.clear();
  haveLight_ = false;
  light_ = DrawLight{};
  sequence_ = 0;
  // Only the objects that can draw or light, found again only after the scenes change.
  for (GameObject* object : internal::SceneIndex::ShownObjectsWithAny<MeshRenderer, MeshFilter, SpriteRenderer, Light>())
    Collect(*object);

  // Opaque surfaces nearest first, so the depth test spares the shading of what lies behind
  // (the bowl's floor under the body).
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  // Ties in collection order, as a stable sort keeps them (std::sort needs no buffer a frame).
  for (MeshEntry& entry : meshes_) {
    entry.depth = glm::dot(entry.filter->transform().position() - eye, forward);
    if (std::isnan(entry.depth)) entry.depth = INFINITY;
  }
  std::sort(meshes_.begin(), meshes_.end(), [](const MeshEntry& a, const MeshEntry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.sequence < b.sequence;
  });
  for (int m = 0; m < static_cast<int>(meshes_.size()); ++m) {
    const MeshEntry& entry = meshes_[m];
    const auto& mats = entry.renderer->sharedMaterials;
    for (int i = 0; i < static_cast<int>(mats.size()); ++i) {
      if (!mats[i]) continue;
      if (!IsBlended(*mats[i])) {
        opaque_.push_back({m, i, -1});
      } else if (mats[i]->color.a > 0.0f) {
        blended_.push_back({entry.renderer->sortingOrder, entry.sequence, m, i, nullptr});
      }
    }
  }
  for (SpriteRenderer* s : sprites_) blended_.push_back({s->sortingOrder, sequence_++, -1, 0, s});
  // Within one renderer the list order holds; across renderers the sorting order decides.
  std::sort(blended_.begin(), blended_.end(), [](const BlendedEntry& a, const BlendedEntry& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.sequence != b.sequence) return a.sequence < b.sequence;
    return a.material < b.material;
  });
  PairLayers();

  for (const OpaqueEntry& o : opaque_)
    items_.push_back({meshes_[o.mesh].filter, meshes_[o.mesh].renderer, o.material, o.layer, nullptr, false});
  opaqueCount_ = items_.size();
  for (std::size_t i = paired_; i < blended_.size(); ++i) {
    const BlendedEntry& b = blended_[i];
    if (b.mesh < 0)
      items_.push_back({nullptr, nullptr, -1, -1, b.sprite, true});
    else
      items_.push_back({meshes_[b.mesh].filter, meshes_[b.mesh].renderer, b.material, -1, nullptr, true});
  }
}

// A blended layer that would be drawn before any other blended thing, over the one opaque
// material of its own renderer (the same mesh), is shaded together with that material:
// nothing see-through can come between them, so the picture is the same.
void DrawList::PairLayers() {
  paired_ = 0;
  for (; paired_ < blended_.size(); ++paired_) {
    const BlendedEntry& b = blended_[paired_];
    if (b.mesh < 0) break;
    OpaqueEntry* base = nullptr;
    int opaqueOfMesh = 0;
    for (OpaqueEntry& o : opaque_)
      if (o.mesh == b.mesh) {
        base = &o;
        ++opaqueOfMesh;
      }
    if (opaqueOfMesh != 1 || base->layer >= 0) break;
    const auto& mats = meshes_[b.mesh].renderer->sharedMaterials;
    const Material& surface = *mats[base->material];
    const Material& layer = *mats[b.material];
    if (!surface.lit || !layer.lit || surface.doubleSided != layer.doubleSided) break;
    base->layer = b.material;
  }
}

void DrawList::Collect(GameObject& object) {
  auto* renderer = object.GetComponent<MeshRenderer>();
  auto* filter = object.GetComponent<MeshFilter>();
  if (renderer && filter && renderer->enabled() && filter->drawnMesh())
    meshes_.push_back({renderer, filter, sequence_++});
  if (auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && sprite->enabled() && sprite->sprite)
    sprites_.push_back(sprite);
  if (!haveLight_)
    if (auto* light = object.GetComponent<Light>(); light && light->enabled()) {
      haveLight_ = true;
      light_.direction = glm::normalize(light->transform().forward());
      // An intensity is a physical amount of light; the shading works in display values,
      // where a tenth of the light looks about a third as bright. At 1 nothing changes.
      light_.color = light->color * std::pow(std::max(0.0f, light->intensity), 1.0f / 2.2f);
      light_.ambient = light->ambient;
    }
}

bool DrawList::IsBlended(const Material& m) {
  if (m.blend == BlendMode::Alpha || m.color.a < 1.0f) return true;
  return HasSeeThroughPixels(m.mainTexture);
}

bool DrawList::HasSeeThroughPixels(const std::shared_ptr<Texture2D>& texture) {
  // A picture the renderer cannot use is drawn as plain white.
  if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
      texture->pixels().size() < static_cast<std::size_t>(texture->width()) * texture->height() * 4)
    return false;
  SeeThrough& s = seeThrough_[texture.get()];
  if (s.texture.lock() == texture && s.version == texture->version() && s.width == texture->width() &&
      s.height == texture->height())
    return s.translucent;
  s.texture = texture;
  s.version = texture->version();
  s.width = texture->width();
  s.height = texture->height();
  s.translucent = false;
  const auto& px = texture->pixels();
  for (std::size_t i = 3; i < px.size(); i += 4)
    if (px[i] < 250) {
      s.translucent = true;
      break;
    }
  return s.translucent;
}

void DrawList::PurgeExpired() {
  std::erase_if(seeThrough_, [](const auto& entry) { return entry.second.texture.expired(); });
}

}  // namespace engine

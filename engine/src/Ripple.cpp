/*
 * Lays a travelling sine wave over the meshes of an object, on top of the vertices they hold that
 * frame. Enabling starts the Run sequence, which advances the shared phase_ after each frame's
 * steps and calls ApplyWaves. That picks the meshes now shown, drops the records of the rest and
 * hands each mesh to Wave. Wave first takes its earlier wave off through RemoveWaves, so offsets
 * never pile up, then saves the plain shape and writes the new one.
 */
#include "engine/Ripple.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/Time.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

// Rings run outward from centre as phase_ grows, and fade with distance. With wavelength 2,
// amplitude 0.3, falloff 1 and phase_ 0, a point 0.5 away gets 0.3 * (1 / 1.5) * sin(pi / 2) =
// 0.2. A wavelength of zero or less gives no offset.
float Ripple::OffsetAt(const glm::vec3& localPoint) const {
  const float distance = glm::length(localPoint - centre);
  const float k = wavelength > 0.0f ? kTwoPi / wavelength : 0.0f;
  const float fade = 1.0f / (1.0f + falloff * distance);
  return amplitude * fade * std::sin(k * (distance - speed * phase_));
}

int Ripple::surfacesWithWaves() const {
  return static_cast<int>(std::count_if(surfaces_.begin(), surfaces_.end(), [](const Surface& s) { return s.wavesOn; }));
}

void Ripple::OnEnable() {
  // A sequence resumes after the frame steps of every frame: the waves go on top of what the
  // frame's deformer wrote, before the frame is drawn.
  sequence_ = StartCoroutine(Run());
}

void Ripple::OnDisable() {
  if (sequence_) StopCoroutine(sequence_);
  sequence_ = 0;
  RemoveAllWaves();
}

void Ripple::OnDestroy() { RemoveAllWaves(); }

Task Ripple::Run() {
  for (;;) {
    co_await NextFrame();
    if (!enabled()) co_return;
    phase_ += Time::deltaTime();
    ApplyWaves();
  }
}

void Ripple::RemoveWaves(Surface& surface) {
  if (!surface.wavesOn || !surface.mesh) return;
  surface.wavesOn = false;
  Mesh& mesh = *surface.mesh;
  // Another version means someone else has written the mesh since Wave did, so the saved shape is
  // stale and putting it back would wipe out their work.
  if (mesh.version() != surface.writtenVersion) return;
  if (surface.baseVertices.size() != mesh.vertices().size()) return;
  mesh.MutableVertices() = surface.baseVertices;
  if (surface.baseNormals.size() == mesh.normals().size()) mesh.MutableNormals() = surface.baseNormals;
  mesh.MarkChanged();
}

void Ripple::RemoveAllWaves() {
  for (Surface& surface : surfaces_) RemoveWaves(surface);
}

void Ripple::ApplyWaves() {
  std::vector<MeshFilter*> filters;
  if (auto* own = gameObject().GetComponent<MeshFilter>()) {
    filters.push_back(own);
  } else {
    gameObject().GetComponentsInChildren<MeshFilter>(filters, false);
  }

  std::vector<std::shared_ptr<Mesh>> shown;
  for (MeshFilter* filter : filters) {
    if (!filter->sharedMesh && !filter->drawnMesh()) continue;
    std::shared_ptr<Mesh> mesh = filter->mesh();  // the object's own copy: never the shared asset
    if (mesh && mesh->vertexCount() > 0) shown.push_back(std::move(mesh));
  }
  // Bodies that were switched off keep no waves.
  for (Surface& surface : surfaces_)
    if (std::find(shown.begin(), shown.end(), surface.mesh) == shown.end()) RemoveWaves(surface);
  // RemoveWaves has cleared the flag of each mesh no longer shown, so this lets go of those meshes
  // and their saved arrays.
  std::erase_if(surfaces_, [](const Surface& s) { return !s.wavesOn; });

  for (auto& mesh : shown) {
    auto it = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const Surface& s) { return s.mesh == mesh; });
    if (it == surfaces_.end()) {
      surfaces_.push_back(Surface{mesh, {}, {}, 0, false});
      // push_back may move the storage, so the iterator is taken anew.
      it = surfaces_.end() - 1;
    }
    Wave(*it);
  }
}

void Ripple::Wave(Surface& surface) {
  RemoveWaves(surface);
  Mesh& mesh = *surface.mesh;
  surface.baseVertices = mesh.vertices();  // same size every frame: no allocation after the first
  surface.baseNormals = mesh.normals();
  std::vector<glm::vec3>& vertices = mesh.MutableVertices();
  const bool haveNormals = surface.baseNormals.size() == vertices.size();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3 p = surface.baseVertices[i];
    const glm::vec3 n = haveNormals ? surface.baseNormals[i] : p - centre;
    const float length = glm::length(n);
    // A vertex with no direction stays put; dividing by its length would give NaN.
    if (length <= 1e-6f) continue;
    vertices[i] = p + n * (OffsetAt(p) / length);
  }
  mesh.RecalculateNormals();
  mesh.MarkChanged();
  // Read after MarkChanged, so that RemoveWaves recognises this write as its own.
  surface.writtenVersion = mesh.version();
  surface.wavesOn = true;
}

}  // namespace engine

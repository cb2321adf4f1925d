/*
 * Lays a travelling radial sine wave over the meshes of an object or its children and renews it
 * each frame. While enabled, a coroutine advances the phase, then ApplyWaves gathers the meshes,
 * drops those no longer shown and displaces the others. Each Surface keeps the vertices and
 * normals from before its wave, and these go back first, so waves do not pile up. Mesh versions
 * tell whether something else wrote the mesh since; its new shape then becomes the base.
 */
#include "engine/motion/Ripple.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

// The height fades by 1 / (1 + falloff * distance): falloff 0.5 at distance 2 halves the
// amplitude. A wavelength of zero or less makes k zero, and with it the offset.
float Ripple::OffsetAt(const glm::vec3& localPoint) const {
  const float distance = glm::length(localPoint - centre);
  const float k = wavelength > 0.0f ? kTwoPi / wavelength : 0.0f;
  const float fade = 1.0f / (1.0f + falloff * distance);
  return amplitude * fade * std::sin(k * (distance - speed * phase_));
}

// Splits OffsetAt into parts that do not depend on the phase: cosPart * phaseCos - sinPart *
// phaseSin, with the factors from PhaseTerms, gives the offset for that phase.
void Ripple::WaveParts(const glm::vec3& localPoint, float& cosPart, float& sinPart) const {
  const float distance = glm::length(localPoint - centre);
  const float k = wavelength > 0.0f ? kTwoPi / wavelength : 0.0f;
  const float height = amplitude / (1.0f + falloff * distance);
  // sin(k (d - v t)) = sin(k d) cos(k v t) - cos(k d) sin(k v t)
  cosPart = height * std::sin(k * distance);
  sinPart = height * std::cos(k * distance);
}

// Until Run has added this frame's delta to phase_, the delta is added here instead. With phase_
// 2.0 and a delta of 0.02, calls before and after Run's step both use 2.02.
void Ripple::PhaseTerms(float& phaseCos, float& phaseSin) const {
  // A frame step runs before the ripple moves on this frame: it is given the phase the
  // ripple's own waves of this frame have.
  const float phase = advancedFrame_ == Time::frameCount() ? phase_ : phase_ + Time::deltaTime();
  const float k = wavelength > 0.0f ? kTwoPi / wavelength : 0.0f;
  phaseCos = std::cos(k * speed * phase);
  phaseSin = std::sin(k * speed * phase);
}

// Hashes what WaveParts reads besides the point. Speed and phase are left out because they change
// neither part.
std::uint64_t Ripple::partsKey() const {
  std::uint64_t key = 1469598103934665603ull;
  for (float f : {amplitude, wavelength, falloff, centre.x, centre.y, centre.z}) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    key = (key ^ bits) * 1099511628211ull;
  }
  return key;
}

// An own Ripple decides alone, even when disabled. A parent with a MeshFilter covers nothing here,
// since its ApplyWaves waves that mesh and not the children.
Ripple* Ripple::Covering(const GameObject& body) {
  if (auto* own = body.GetComponent<Ripple>()) return own->isActiveAndEnabled() ? own : nullptr;
  const Transform* parent = body.transform().parent();
  if (!parent || parent->gameObject().GetComponent<MeshFilter>()) return nullptr;
  auto* holder = parent->gameObject().GetComponent<Ripple>();
  return holder && holder->isActiveAndEnabled() ? holder : nullptr;
}

void Ripple::Claim(const Mesh& mesh) {
  const std::int64_t frame = Time::frameCount();
  if (frame != claimedFrame_) {
    claimed_.clear();
    claimedFrame_ = frame;
  }
  if (std::find(claimed_.begin(), claimed_.end(), &mesh) == claimed_.end()) claimed_.push_back(&mesh);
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
    advancedFrame_ = Time::frameCount();
    ApplyWaves();
  }
}

void Ripple::RemoveWaves(Surface& surface) {
  if (!surface.wavesOn || !surface.mesh) return;
  // Cleared before the checks below, so an entry that cannot be restored still counts as unwaved
  // and ApplyWaves can drop it.
  surface.wavesOn = false;
  Mesh& mesh = *surface.mesh;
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
  // A mesh its body waved itself this frame is left to it.
  if (claimedFrame_ == Time::frameCount())
    std::erase_if(shown, [&](const std::shared_ptr<Mesh>& m) {
      return std::find(claimed_.begin(), claimed_.end(), m.get()) != claimed_.end();
    });
  // Bodies that were switched off keep no waves.
  for (Surface& surface : surfaces_)
    if (std::find(shown.begin(), shown.end(), surface.mesh) == shown.end()) RemoveWaves(surface);
  std::erase_if(surfaces_, [](const Surface& s) { return !s.wavesOn; });

  for (auto& mesh : shown) {
    auto it = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const Surface& s) { return s.mesh == mesh; });
    if (it == surfaces_.end()) {
      surfaces_.push_back(Surface{mesh, {}, {}, 0, false});
      // push_back may move the elements, so the iterator is taken anew.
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
    // A direction this short cannot be normalised; the vertex stays at its base position.
    if (length <= 1e-6f) continue;
    vertices[i] = p + n * (OffsetAt(p) / length);
  }
  mesh.RecalculateNormals();
  mesh.MarkChanged();
  // Read after the last write: an older number would make RemoveWaves take this wave for a foreign
  // change and leave it in the base.
  surface.writtenVersion = mesh.version();
  surface.wavesOn = true;
}

}  // namespace engine

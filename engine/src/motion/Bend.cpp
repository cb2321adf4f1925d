/*
 * Bends a mesh around an arc by rewriting its vertices. Each Bend registers with a BendStack on
 * the same object, which the first one adds. The stack's coroutine compares the settings every
 * frame and, on a change, runs the enabled bends over a saved rest shape. Starting from that shape
 * each time keeps one frame's bend from adding to the last.
 */
#include "engine/motion/Bend.h"

#include <cmath>

#include "motion/BendStack.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"

namespace engine {

namespace {
int Index(BendAxis axis) { return static_cast<int>(axis); }
}  // namespace

glm::vec3 Bend::BendPoint(const glm::vec3& p) const {
  // The axis values index a glm::vec3, so they must be 0 to 2.
  const int a = Index(along), u = Index(towards);
  const float theta = glm::radians(angle);
  // Points behind the gizmo have d <= 0 and stay put. side must be 1 or -1: it picks the half that
  // bends and is multiplied back in below.
  const float d = side * (p[a] - gizmoPosition[a]);
  if (d <= 0.0f || theta == 0.0f || length <= 0.0f || a == u) return p;
  // The arc's centre lies `radius` above the gizmo towards `towards`; a point `h` above the
  // gizmo's plane stays at radius - h from it, so the mesh keeps its thickness.
  const float radius = length / theta;
  const float h = p[u] - gizmoPosition[u];
  // Past length the point has turned by the full angle and goes straight on. With angle 90, length
  // 1, side 1 and h 0, the radius is 0.637, and d = 1.5 lands 0.637 along and 1.137 up.
  const float phi = d < length ? d / radius : theta;
  const float straight = d < length ? 0.0f : d - length;
  glm::vec3 out = p;
  out[a] = gizmoPosition[a] + side * ((radius - h) * std::sin(phi) + straight * std::cos(phi));
  out[u] = gizmoPosition[u] + radius - (radius - h) * std::cos(phi) + straight * std::sin(phi);
  return out;
}

void Bend::Awake() {
  BendStack* stack = gameObject().GetComponent<BendStack>();
  if (!stack) stack = gameObject().AddComponent<BendStack>();
  stack->Register(*this);
}

void Bend::OnEnable() {
  if (auto* stack = gameObject().GetComponent<BendStack>()) stack->MarkDirty();
}
void Bend::OnDisable() {
  if (auto* stack = gameObject().GetComponent<BendStack>()) stack->MarkDirty();
}
void Bend::OnDestroy() {
  if (auto* stack = gameObject().GetComponent<BendStack>()) stack->MarkDirty();
}

// ---- the stack

void BendStack::Register(Bend& bend) {
  Applied entry;
  entry.bend = &bend;
  bends_.push_back(entry);
  dirty_ = true;
}

void BendStack::OnEnable() { sequence_ = StartCoroutine(Run()); }

void BendStack::OnDisable() {
  if (sequence_) StopCoroutine(sequence_);
  sequence_ = 0;
}

Task BendStack::Run() {
  for (;;) {
    ApplyIfChanged();
    co_await NextFrame();
  }
}

bool BendStack::Changed() {
  bool changed = dirty_;
  for (Applied& e : bends_) {
    Bend* b = e.bend.Get();
    // A bend that is gone counts as switched off.
    bool on = b && b->isActiveAndEnabled();
    if (on != e.on || (on && (b->gizmoPosition != e.gizmo || b->along != e.along || b->towards != e.towards ||
                              b->angle != e.angle || b->length != e.length || b->side != e.side)))
      changed = true;
    // Stored even once a change is found, so the next frame compares with current values.
    e.on = on;
    if (on) {
      e.gizmo = b->gizmoPosition;
      e.along = b->along;
      e.towards = b->towards;
      e.angle = b->angle;
      e.length = b->length;
      e.side = b->side;
    }
  }
  dirty_ = false;
  return changed;
}

void BendStack::ApplyIfChanged() {
  auto* filter = gameObject().GetComponent<MeshFilter>();
  if (!filter || (!filter->sharedMesh && !filter->drawnMesh())) return;
  std::shared_ptr<Mesh> mesh = filter->mesh();
  if (!mesh) return;
  // A new mesh, or one that something else rewrote: its current shape is the rest shape.
  if (mesh != mesh_ || mesh->version() != writtenVersion_ || rest_.size() != mesh->vertices().size()) {
    mesh_ = mesh;
    rest_ = mesh->vertices();
    dirty_ = true;
  }
  if (!Changed()) return;
  std::vector<glm::vec3>& vertices = mesh->MutableVertices();
  for (std::size_t i = 0; i < rest_.size(); ++i) {
    glm::vec3 p = rest_[i];
    // Each bend works on the previous one's result, so the order of registration shapes the mesh.
    for (const Applied& e : bends_)
      if (e.on) p = e.bend->BendPoint(p);
    vertices[i] = p;
  }
  mesh->RecalculateNormals();
  // Read after the last write, so that this pass's own changes are not taken for an outside edit
  // next frame.
  writtenVersion_ = mesh->version();
}

}  // namespace engine

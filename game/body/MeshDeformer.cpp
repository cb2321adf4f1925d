/*
 * Runs a mesh as a damped spring surface. Start copies the rest shape, plans the kernel and lists
 * each vertex's neighbours; until that succeeds, pushes and updates do nothing. AddDeformingForce
 * queues pushes, and Update hands the queue, the spring step and any ripple to the kernel, which
 * writes straight into the mesh's arrays. Optional smoothing then works on the written normals
 * alone, before the mesh is marked changed.
 */
#include "game/body/MeshDeformer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderers.h"
#include "engine/motion/Ripple.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

// Start and Update pass the address of a vector's first x as a flat float array with stride 3,
// which padding in vec3 would break.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "mesh vertices are written as packed float triples");

bool MeshDeformer::mouseDown = false;

void MeshDeformer::Start() {
  auto* filter = gameObject().GetComponent<engine::MeshFilter>();
  if (!filter || !filter->drawnMesh()) {
    engine::Log::Warning(fmt::format("MeshDeformer on \"{}\": no mesh to deform", gameObject().name));
    return;
  }
  auto mesh = filter->mesh();
  const auto& vertices = mesh->vertices();
  if (vertices.empty()) {
    engine::Log::Warning(fmt::format("MeshDeformer on \"{}\": the mesh has no vertices", gameObject().name));
    return;
  }
  deformingMesh = mesh;
  const std::size_t n = vertices.size();
  originalVertices.Assign(vertices.data(), n);
  displacedVertices.Assign(vertices.data(), n);
  vertexVelocities.Resize(n);
  // From here on isSetUp() is true, so the arrays above must already have their size.
  kernel_.Plan(n, mesh->triangles().data(), mesh->triangles().size());
  restNormals_.assign(n, glm::vec3(0.0f));
  // Displaced and rest positions are still equal, so these are the rest normals that the ripple
  // parts are later built on.
  kernel_.Normals({&originalVertices, &displacedVertices, &vertexVelocities}, {nullptr, 3, &restNormals_[0].x, 3});
  mesh->MutableNormals().resize(n);
  pendingCount_ = 0;
  // Forgetting the ripple makes its parts be rebuilt from the new rest normals.
  wavesFrom_ = nullptr;

  std::vector<std::vector<std::uint32_t>> around(n);
  const auto& tri = mesh->triangles();
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    if (tri[t] >= n || tri[t + 1] >= n || tri[t + 2] >= n) continue;
    // Each corner lists the other two: triangle (4, 7, 9) gives vertex 4 the neighbours 7 and 9.
    for (int k = 0; k < 3; ++k) around[tri[t + k]].insert(around[tri[t + k]].end(), {tri[t + (k + 1) % 3], tri[t + (k + 2) % 3]});
  }
  neighbourStart_.assign(1, 0);
  neighbours_.clear();
  for (auto& list : around) {
    // Triangles sharing an edge list the same neighbour twice; without removing repeats it would
    // count double in the smoothing.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    neighbours_.insert(neighbours_.end(), list.begin(), list.end());
    // Each entry is a running end offset: lists of 3 and 2 neighbours give 0, 3, 5.
    neighbourStart_.push_back(static_cast<std::uint32_t>(neighbours_.size()));
  }
  smoothed_.assign(n, glm::vec3(0.0f));
}

void MeshDeformer::AddDeformingForce(glm::vec3 point, float force) {
  if (!isSetUp()) return;
  // A 17th push first sends the 16 waiting ones into the velocities, which keeps the order of
  // arrival and loses none.
  if (pendingCount_ == pending_.size()) ApplyPendingPushes();
  body::VertexPush& push = pending_[pendingCount_++];
  push.point = transform().InverseTransformPoint(point);
  // The kernel's formula drives vertices away from the point for a positive force, so the sign is
  // turned to make positive attract.
  push.force = -force;
  push.dt = engine::Time::deltaTime();
  // This is the scale read by the last Update, or 1 before the first.
  push.uniformScale = uniformScale;
}

void MeshDeformer::ApplyPendingPushes() {
  kernel_.Push({&originalVertices, &displacedVertices, &vertexVelocities}, pending_.data(), pendingCount_);
  pendingCount_ = 0;
}

const body::SurfaceWaves* MeshDeformer::WavesThisFrame() {
  engine::Ripple* ripple = engine::Ripple::Covering(gameObject());
  if (!ripple) return nullptr;
  // The parts depend on rest data only, so a running ripple normally needs just new phase terms
  // each frame. The stored pointer is compared, never followed.
  if (ripple != wavesFrom_ || ripple->partsKey() != wavesKey_) {
    const std::size_t n = originalVertices.size();
    if (waveCosPart_.size() != n) {
      waveCosPart_.Resize(n);
      waveSinPart_.Resize(n);
    }
    for (std::size_t i = 0; i < n; ++i) {
      float cosPart, sinPart;
      ripple->WaveParts(originalVertices.Get(i), cosPart, sinPart);
      waveCosPart_.Set(i, restNormals_[i] * cosPart);
      waveSinPart_.Set(i, restNormals_[i] * sinPart);
    }
    wavesFrom_ = ripple;
    wavesKey_ = ripple->partsKey();
  }
  ripple->Claim(*deformingMesh);
  waves_.cosPart = &waveCosPart_;
  waves_.sinPart = &waveSinPart_;
  ripple->PhaseTerms(waves_.phaseCos, waves_.phaseSin);
  return &waves_;
}

void MeshDeformer::SmoothShadingNormals(std::vector<glm::vec3>& normals) {
  const std::size_t n = normals.size();
  if (smoothed_.size() != n || neighbourStart_.size() != n + 1) return;
  for (int pass = 0; pass < shadingSmoothing; ++pass) {
    // Reading one array and writing the other lets every vertex blend the previous pass's normals,
    // whatever the visiting order.
    for (std::size_t i = 0; i < n; ++i) {
      glm::vec3 sum = normals[i];
      for (std::uint32_t k = neighbourStart_[i]; k < neighbourStart_[i + 1]; ++k) sum += normals[neighbours_[k]];
      const float length = glm::length(sum);
      smoothed_[i] = length > 0.0f ? sum / length : normals[i];
    }
    // The swap leaves the result in the caller's vector but trades its storage, so earlier
    // pointers into it must not be kept as pointers to the result.
    normals.swap(smoothed_);
  }
}

void MeshDeformer::Update() {
  if (!isSetUp()) return;
  // Only x is read, so the springs treat the scale as equal on all axes.
  uniformScale = transform().localScale.x;
  body::SpringStep step;
  step.springForce = springForce;
  step.damping = mouseDown ? dampingDown : dampingUp;
  step.dt = engine::Time::deltaTime();
  step.uniformScale = uniformScale;

  const std::size_t n = originalVertices.size();
  auto& vertices = deformingMesh->MutableVertices();
  auto& normals = deformingMesh->MutableNormals();
  if (vertices.size() != n || normals.size() != n) {
    // Someone replaced the mesh's arrays; the deformer owns this copy, so it takes them back.
    engine::Log::Warning(fmt::format("MeshDeformer on \"{}\": mesh arrays were resized", gameObject().name));
    vertices.resize(n);
    normals.resize(n);
  }
  body::FrameOutput out{&vertices[0].x, 3, &normals[0].x, 3};
  out.waves = WavesThisFrame();
  // The queued pushes go in before the spring step, so this frame's movement already includes
  // them.
  kernel_.Frame({&originalVertices, &displacedVertices, &vertexVelocities}, pending_.data(), pendingCount_, step,
                nullptr, 0, out);
  pendingCount_ = 0;
  if (shadingSmoothing > 0) SmoothShadingNormals(normals);
  deformingMesh->MarkChanged();
}

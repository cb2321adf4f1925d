#include "game/body/MeshDeformer.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "engine/Transform.h"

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
  kernel_.Plan(n, mesh->triangles().data(), mesh->triangles().size());
  mesh->MutableNormals().resize(n);
  pendingCount_ = 0;
}

void MeshDeformer::AddDeformingForce(glm::vec3 point, float force) {
  if (!isSetUp()) return;
  if (pendingCount_ == pending_.size()) ApplyPendingPushes();
  body::VertexPush& push = pending_[pendingCount_++];
  push.point = transform().InverseTransformPoint(point);
  push.force = -force;
  push.dt = engine::Time::deltaTime();
  push.uniformScale = uniformScale;
}

void MeshDeformer::ApplyPendingPushes() {
  kernel_.Push({&originalVertices, &displacedVertices, &vertexVelocities}, pending_.data(), pendingCount_);
  pendingCount_ = 0;
}

void MeshDeformer::Update() {
  if (!isSetUp()) return;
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
  kernel_.Frame({&originalVertices, &displacedVertices, &vertexVelocities}, pending_.data(), pendingCount_, step,
                nullptr, 0, {&vertices[0].x, 3, &normals[0].x, 3});
  pendingCount_ = 0;
  deformingMesh->MarkChanged();
}

#pragma once
// A bounding-volume tree over a mesh's triangles for ray tests. Its shape is made once per
// set of triangles; when only the vertices move (a deforming body) the boxes are refitted
// in one pass, which costs far less than testing every triangle of every ray.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh;

class MeshBvh {
 public:
  struct Hit {
    float t = 0.0f;  // along the (local) ray, in units of its direction
    glm::vec3 normal{0.0f};
  };

  // Brings the tree up to date with the mesh: rebuilt when its triangles or vertex count
  // changed, refitted when only its vertices did, untouched otherwise.
  void Update(const std::shared_ptr<Mesh>& mesh);

  // The nearest triangle the ray meets (either face; t >= 0), with the face normal turned
  // towards the ray's origin. Among triangles at the same t the first in the mesh's order
  // wins, so the answer is the one a test of every triangle in order gives.
  std::optional<Hit> Nearest(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction) const;

 private:
  struct Node {
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    // A leaf has count > 0 and holds triangles [first, first + count); an inner node's left
    // child follows it and its right child is at `first`.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  struct Triangle {
    std::uint32_t a, b, c;
    std::uint32_t order;  // place in the mesh's triangle list
  };

  void Build(const Mesh& mesh);
  std::uint32_t BuildNode(std::vector<glm::vec3>& centres, std::uint32_t begin, std::uint32_t end);
  void Refit(const Mesh& mesh);

  std::vector<Node> nodes_;
  std::vector<Triangle> triangles_;
  // Each leaf's vertices, once each (its triangles share most of theirs), leaf after leaf:
  // node n's are [leafVertexStart_[n], leafVertexStart_[n + 1]), none for an inner node. A
  // refit reads each of them once instead of three corners of every triangle.
  std::vector<std::uint32_t> leafVertices_;
  std::vector<std::uint32_t> leafVertexStart_;
  // Held, so that a new mesh at the same address can never pass for the old one.
  std::shared_ptr<const Mesh> mesh_;
  std::uint64_t topologyVersion_ = 0;
  std::uint64_t version_ = 0;
  std::size_t vertexCount_ = 0;
};

}  // namespace engine

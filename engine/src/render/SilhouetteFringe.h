#pragma once
// Smooth outlines without multisampling: a strip a pixel wide along the outline of a mesh as a
// camera sees it, shaded as the surface at the outline and fading from opaque at the outline
// to clear a pixel out, drawn blended over what lies behind. The outline is every edge whose
// two triangles turn different ways on screen (where the surface turns away, or folds), and
// every edge with one triangle only. GL-free: it works out the strips, the renderer draws them.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh;

struct FringeVertex {
  glm::vec3 position;  // the mesh's own
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec2 offset;  // pixels on screen, away from the outline
  float coverage;    // 1 on the outline, 0 at the strip's far side
};

class SilhouetteFringe {
 public:
  // How far the strip reaches past the outline, pixels.
  static constexpr float kWidth = 1.0f;

  // The strips of `mesh` drawn with `model` under `viewProj` on a `width` x `height` screen,
  // as triangles (three vertices each); empty when the mesh has no outline on screen. With
  // `backFacesCulled` only triangles facing the camera (clockwise on screen) are drawn, so
  // only they have an outline; otherwise both sides are, and a fold is an outline too. A
  // triangle reaching behind the eye is not drawn. A mesh drawn again as in the last frame
  // (the same vertices, placement, view and screen) gives the strip it gave then, unworked.
  const std::vector<FringeVertex>& Build(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model,
                                         const glm::mat4& viewProj, int width, int height, bool backFacesCulled);
  // The quads of `strip` (six vertices each, as Build gives them) of `mesh`'s last Build that
  // reach into the screen rectangle `area` (x, y, width, height, pixels from the bottom left),
  // into `out`: a strip drawn again only there costs only there.
  void QuadsWithin(const std::shared_ptr<Mesh>& mesh, glm::ivec4 area, std::vector<FringeVertex>& out) const;
  // Where `mesh` lay on screen at its last Build (x, y, width, height, pixels from the bottom
  // left, its strips included); empty when it was not built or not on screen.
  glm::ivec4 ScreenArea(const std::shared_ptr<Mesh>& mesh) const;
  // Forgets the edges of meshes that no longer exist.
  void PurgeExpired();
  std::size_t meshesKnown() const { return edges_.size(); }

 private:
  struct Edge {
    std::uint32_t a, b;         // corners (Edges::corner)
    std::uint32_t left, right;  // triangles on either side; right == kNone at a border
  };
  static constexpr std::uint32_t kNone = 0xffffffffu;
  // What a strip was last built from: the same again gives the same strip.
  struct Key {
    std::uint64_t version = 0;
    glm::mat4 toClip{0.0f};
    int width = 0, height = 0;
    bool culled = false;
    bool operator==(const Key&) const = default;
  };
  struct Edges {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t topology = 0;
    std::vector<Edge> edges;
    // Per vertex: the lowest-numbered vertex at the same point, the corner it stands for.
    std::vector<std::uint32_t> corner;
    Key built;
    std::vector<FringeVertex> strip;
    std::vector<glm::vec4> quadBounds;  // on screen: lowest x, y, highest x, y
    glm::vec4 bounds{0.0f};             // of the drawn vertices, the same way
  };
  Edges& EdgesOf(const std::shared_ptr<Mesh>& mesh);

  std::unordered_map<const Mesh*, Edges> edges_;
  // Scratch, reused from frame to frame.
  std::vector<glm::vec2> screen_;
  std::vector<std::uint8_t> drawable_;  // a vertex in front of the eye
  std::vector<std::int8_t> turn_;       // per triangle: +1, -1 on screen, 0 not drawn
  std::vector<glm::vec2> outward_;  // per vertex: the sum of its outline edges' ways out
  struct OutlineEdge {
    std::uint32_t edge;
    glm::vec2 out;            // unit, on screen, away from the surface beside it
    std::uint32_t ownA, ownB;  // the shown triangle's vertices at the edge's corners
  };
  std::vector<OutlineEdge> outline_;
  const std::vector<FringeVertex> none_{};
};

}  // namespace engine

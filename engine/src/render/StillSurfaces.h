#pragma once
// Which opaque surfaces have not changed for a while (the background, the bowl, the table
// mat while the slime is squished), so that a picture of them drawn once can stand in for
// shading them again every frame; only their depth is drawn again. GL-free: it decides, the
// renderer keeps the picture.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "render/DrawList.h"

namespace engine {

// What the whole picture depends on besides the surfaces themselves.
struct FrameView {
  int width = 0, height = 0;
  glm::mat4 viewProj{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec4 backgroundBottom{0.0f}, backgroundTop{0.0f};
  DrawLight light;
  bool operator==(const FrameView& other) const;
};

class StillSurfaces {
 public:
  // Frames a surface must stay unchanged before it goes into the picture: a body that rests
  // for a moment between two drags is not worth a new picture.
  static constexpr int kFramesStill = 8;
  // Pixels the moving area reaches past the moving surfaces' bounds on screen: rounding, and
  // the pixel-wide strip that smooths their outlines.
  static constexpr int kMovingAreaMargin = 3;

  // Takes this frame's draw list (its opaque items).
  void Update(const FrameView& view, const DrawList& list);
  // Opaque item `i` of the draw list is in the picture: draw only its depth.
  bool still(std::size_t i) const { return i < inPicture_.size() && inPicture_[i]; }
  // Something is in the picture.
  bool any() const { return !kept_.empty(); }
  // The picture must be drawn again this frame (of the still items, over the background).
  bool redraw() const { return redraw_; }
  // The screen rectangle (pixels from the bottom left: x, y, width, height) that what is
  // drawn over the picture this frame can cover: only there do the still surfaces' depths
  // matter. Empty when nothing is drawn over it.
  glm::ivec4 movingArea() const { return movingArea_; }
  // The picture is lost (a new frame size, a failed buffer): start over.
  void Forget();

 private:
  struct Look {
    glm::vec4 color{0.0f};
    const Texture2D* texture = nullptr;
    std::uint64_t textureVersion = 0;
    glm::vec4 uv{0.0f};
    float glossiness = 0.0f, rimStrength = 0.0f, metallic = 0.0f, sparkle = 0.0f;
    bool lit = false, doubleSided = false;
    bool operator==(const Look&) const = default;
  };
  struct Surface {
    const void* filter = nullptr;
    int material = -1;
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    glm::mat4 model{1.0f};
    int layer = -1;
    Look look, layerLook;
    int unchangedFrames = 0;
    bool SameSurface(const Surface& o) const { return filter == o.filter && material == o.material; }
    bool SameLook(const Surface& o) const;
  };
  static Look LookOf(const Material* material);
  void FindMovingArea(const DrawList& list);
  static Surface SurfaceOf(const DrawItem& item);

  FrameView view_;
  bool haveView_ = false;
  std::vector<Surface> previous_, current_;
  std::vector<Surface> kept_;  // what the picture shows
  std::vector<bool> inPicture_;
  glm::ivec4 movingArea_{0};
  bool redraw_ = false;
};

}  // namespace engine

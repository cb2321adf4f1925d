#pragma once
// Draws every canvas of the interface in order, then the current toast: nine-slice images,
// texts, scroll bar handles, scrolling lists clipped to their window.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class GameObject;
class GlQuadBatch;
class GlTextureCache;
class Scrollbar;
class Text;
class TextCache;

class GlInterface {
 public:
  GlInterface(GlQuadBatch& quads, GlTextureCache& textures, TextCache& text)
      : quads_(quads), textures_(textures), text_(text) {}

  // Over whatever the frame holds, at `width` x `height` pixels.
  void Draw(int width, int height);

 private:
  void DrawObject(GameObject& object, bool isCanvasRoot);
  void DrawImage(glm::vec4 rect, const std::shared_ptr<Sprite>& sprite, glm::vec4 color, bool preserveAspect,
                 float borderScale);
  void DrawText(glm::vec4 rect, const Text& text, float scale);
  void DrawScrollbarHandle(glm::vec4 rect, const Scrollbar& bar, float scale);
  void DrawToast(int width, int height);

  GlQuadBatch& quads_;
  GlTextureCache& textures_;
  TextCache& text_;
  std::vector<glm::vec4> scissorStack_;
};

}  // namespace engine

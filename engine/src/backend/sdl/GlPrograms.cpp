/*
 * Compiles the shaders and keeps the linked programs with their uniform locations. Build makes the
 * fixed programs and the plain lit mesh program at startup; Mesh makes the other feature
 * combinations when first asked for and hands out the stored one afterwards. Both go through Link,
 * which compiles two stages under the same prefix of version line and switches. A failed program
 * has id 0, and the context must be current for all of this.
 */
#include "backend/sdl/GlPrograms.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "backend/sdl/GlShaderSources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// `prefix` goes before `source` (the version line and feature switches); may be null.
GLuint Compile(GLenum type, const char* prefix, const char* source, const char* what) {
  GLuint shader = glCreateShader(type);
  // GL joins the two strings into one source. The #version line has to come before everything
  // else, which is why a prefix carrying it goes first.
  const char* parts[2] = {prefix ? prefix : "", source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: shader ") + what + " does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* prefix, const char* vertex, const char* fragment, const char* what) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = Compile(GL_VERTEX_SHADER, prefix, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix, fragment, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is merely marked here; GL frees it once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: program ") + what + " does not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

bool GlPrograms::Build() {
  // The depth pass shares the mesh's vertex stage, without the outline strip's extras.
  static const char* const kDepthPrefix = "#version 300 es\n#define FRINGE 0\n";
  quad.id = Link(nullptr, shaders::kQuadVertex, shaders::kQuadFragment, "quad");
  background.id = Link(nullptr, shaders::kBackgroundVertex, shaders::kBackgroundFragment, "background");
  depth.id = Link(kDepthPrefix, shaders::kMeshVertex, shaders::kDepthFragment, "depth");
  // Locations can be asked for only from a linked program, so this check stands before the
  // lookups.
  if (!quad.id || !background.id || !depth.id) return false;
  quad.mvp = glGetUniformLocation(quad.id, "uMvp");
  quad.tex = glGetUniformLocation(quad.id, "uTex");
  background.bottom = glGetUniformLocation(background.id, "uBottom");
  background.top = glGetUniformLocation(background.id, "uTop");
  depth.model = glGetUniformLocation(depth.id, "uModel");
  depth.viewProj = glGetUniformLocation(depth.id, "uViewProj");
  // The plain lit surface is what every scene draws: a shader error shows at once.
  return Mesh(MeshProgram::kLit) != nullptr;
}

MeshProgram* GlPrograms::Mesh(int features) {
  // The feature bits are the array index, masked to 0 to 63: kLit | kFringe is 1 + 32 = 33. The
  // returned pointer refers into this array, and Release empties the entry behind it.
  MeshProgram& p = mesh_[features & (MeshProgram::kVariants - 1)];
  if (p.id) return &p;
  // A build that failed once is not tried again, which also keeps its error from being logged
  // every frame.
  if (p.failed) return nullptr;
  char prefix[192];
  // Each switch is defined as 0 or 1 rather than left out, so the shader can test its value with
  // #if.
  auto on = [features](int bit) { return (features & bit) ? 1 : 0; };
  // The text comes to 115 characters, well inside the buffer. A new switch must still fit, as
  // snprintf cuts off what does not.
  std::snprintf(prefix, sizeof prefix,
                "#version 300 es\n#define LIT %d\n#define LAYER %d\n#define BLENDED %d\n#define METAL %d\n"
                "#define SPARKLE %d\n#define FRINGE %d\n",
                on(MeshProgram::kLit), on(MeshProgram::kLayer), on(MeshProgram::kBlended), on(MeshProgram::kMetal),
                on(MeshProgram::kSparkle), on(MeshProgram::kFringe));
  p.id = Link(prefix, shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
  if (!p.id) {
    p.failed = true;
    return nullptr;
  }
  const GLuint m = p.id;
  // A uniform that a variant does not use gets location -1, which glUniform calls silently ignore;
  // callers can therefore set them all without asking for the features.
  auto at = [m](const char* name) { return glGetUniformLocation(m, name); };
  p.model = at("uModel");
  p.viewProj = at("uViewProj");
  p.normalMat = at("uNormalMat");
  p.uvTransform = at("uUvTransform");
  p.tex = at("uTex");
  p.color = at("uColor");
  p.lightTo = at("uLightTo");
  p.lightColor = at("uLightColor");
  p.ambient = at("uAmbient");
  p.cameraPos = at("uCameraPos");
  p.surface = at("uSurface");
  p.rimLight = at("uRimLight");
  p.layerTex = at("uLayerTex");
  p.layerColor = at("uLayerColor");
  p.layerUvTransform = at("uLayerUvTransform");
  p.layerSurface = at("uLayerSurface");
  p.finish = at("uFinish");
  p.pixelToClip = at("uPixelToClip");
  // Zero means that no frame's shared values are loaded yet, so the first draw sets them.
  p.frameSet = 0;
  return &p;
}

void GlPrograms::Release() {
  for (unsigned* id : {&quad.id, &background.id, &depth.id}) {
    if (*id) glDeleteProgram(*id);
    *id = 0;
  }
  for (MeshProgram& p : mesh_) {
    if (p.id) glDeleteProgram(p.id);
    // The reset clears the failed mark too, so a later Build starts with every variant open to
    // another try.
    p = MeshProgram{};
  }
}

}  // namespace engine

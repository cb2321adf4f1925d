#include "backend/sdl/GlPrograms.h"

#include <GLES3/gl3.h>

#include <string>

#include "backend/sdl/GlShaderSources.h"
#include "engine/Log.h"

namespace engine {
namespace {

GLuint Compile(GLenum type, const char* source, const char* what) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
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

GLuint Link(const char* vertex, const char* fragment, const char* what) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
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
  mesh.id = Link(shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
  quad.id = Link(shaders::kQuadVertex, shaders::kQuadFragment, "quad");
  background.id = Link(shaders::kBackgroundVertex, shaders::kBackgroundFragment, "background");
  if (!mesh.id || !quad.id || !background.id) return false;

  const GLuint m = mesh.id;
  auto at = [m](const char* name) { return glGetUniformLocation(m, name); };
  mesh.model = at("uModel");
  mesh.viewProj = at("uViewProj");
  mesh.normalMat = at("uNormalMat");
  mesh.uvTransform = at("uUvTransform");
  mesh.tex = at("uTex");
  mesh.color = at("uColor");
  mesh.lightTo = at("uLightTo");
  mesh.lightColor = at("uLightColor");
  mesh.ambient = at("uAmbient");
  mesh.cameraPos = at("uCameraPos");
  mesh.surface = at("uSurface");
  mesh.rimLight = at("uRimLight");
  mesh.lit = at("uLit");
  mesh.blended = at("uBlended");
  mesh.layer = at("uLayer");
  mesh.layerTex = at("uLayerTex");
  mesh.layerColor = at("uLayerColor");
  mesh.layerUvTransform = at("uLayerUvTransform");
  mesh.layerSurface = at("uLayerSurface");
  quad.mvp = glGetUniformLocation(quad.id, "uMvp");
  quad.tex = glGetUniformLocation(quad.id, "uTex");
  background.bottom = glGetUniformLocation(background.id, "uBottom");
  background.top = glGetUniformLocation(background.id, "uTop");
  return true;
}

void GlPrograms::Release() {
  for (unsigned* id : {&mesh.id, &quad.id, &background.id}) {
    if (*id) glDeleteProgram(*id);
    *id = 0;
  }
}

}  // namespace engine

// A development check of how the squish looks, without drawing: the play scene (headless)
// runs the standard gesture on every kind of both look tables (the play scene's and the
// workshop's springs and push on the play scene's body) and counts, frame by frame:
//   folded facets: body triangles whose facing has turned against their rest facing;
//   sharpest crease: the largest angle between the shading normals of two neighbouring
//   vertices, as the renderer receives them.
// The worst frame of each phase is reported: press and hold, drag, release and settle.
//
//   build/release/bench_squish_check                  # every kind, both tables
//   build/release/bench_squish_check --write-script F  # the same gesture as an input script
//                                                      # with screenshots, for the game
//
// The gesture: press on the middle of the slime's face, hold 0.5 s, drag 150 px to the right over
// 1 s, release, and let it settle for 1.5 s (60 frames a second).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Renderers.h"
#include "engine/Ripple.h"
#include "engine/Transform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"
#include "game/data/SaveData.h"
#include "game/data/UserSlimes.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kHoldFrames = 30;
constexpr int kDragFrames = 60;
constexpr int kSettleFrames = 90;
constexpr float kDragPixels = 150.0f;

struct PhaseFigures {
  int foldedFacets = 0;
  float sharpestCrease = 0.0f;  // degrees
};

struct KindFigures {
  PhaseFigures press, drag, release;
};

struct Body {
  MeshDeformer* deformer = nullptr;
  engine::MeshFilter* filter = nullptr;
  std::vector<glm::vec3> restFacing;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
};

void Pointer(engine::InputEvent::Type type, glm::vec2 at) {
  engine::InputEvent e;
  e.type = type;
  e.position = at;
  e.button = 0;
  engine::Input::Queue(e);
}

glm::vec3 Facing(const std::vector<glm::vec3>& v, const std::uint32_t* t) {
  return glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
}

Body FindShownBody() {
  Body body;
  for (MeshDeformer* d : engine::FindObjectsOfType<MeshDeformer>())
    if (d->isActiveAndEnabled() && d->isSetUp()) body.deformer = d;
  if (!body.deformer) return body;
  body.filter = body.deformer->gameObject().GetComponent<engine::MeshFilter>();
  const engine::Mesh& rest = *body.filter->sharedMesh;
  const auto& tri = rest.triangles();
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    body.restFacing.push_back(Facing(rest.vertices(), &tri[t]));
    for (int k = 0; k < 3; ++k) {
      std::uint32_t a = tri[t + k], b = tri[t + (k + 1) % 3];
      if (a < b) body.edges.emplace_back(a, b);
    }
  }
  return body;
}

void Measure(const Body& body, PhaseFigures& worst) {
  const engine::Mesh& mesh = *body.filter->drawnMesh();
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& tri = mesh.triangles();
  int folded = 0;
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3)
    if (glm::dot(Facing(v, &tri[t]), body.restFacing[t / 3]) < 0.0f) ++folded;
  float lowestCos = 1.0f;
  for (const auto& [a, b] : body.edges) lowestCos = std::min(lowestCos, glm::dot(n[a], n[b]));
  worst.foldedFacets = std::max(worst.foldedFacets, folded);
  worst.sharpestCrease =
      std::max(worst.sharpestCrease, std::acos(std::clamp(lowestCos, -1.0f, 1.0f)) * 57.2957795f);
}

void SelectKind(int kind) {
  UserSlimes slimes;
  auto slime = std::make_shared<UserSlimeData>();
  slime->slimeType = static_cast<SlimeType>(kind);
  slime->slimeName = "Check";
  slime->decorationItem = 0;
  slimes.UserCreatedSlimes.emplace();
  slimes.UserCreatedSlimes->push_back(slime);
  slimes.SelectedSlime = slime;
  SaveData::SaveSlimes(slimes);
}

// Where a finger lands on the shown body: the middle of the face it turns to the camera, in
// pixels from the bottom-left, as input takes them.
glm::vec2 TouchOnScreen(const Body& body) {
  const engine::Mesh& rest = *body.filter->sharedMesh;
  const glm::vec3 local{0.0f, 0.6f * rest.boundsMax().y, 0.8f * rest.boundsMin().z};
  const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(body.deformer->transform().TransformPoint(local));
  return {p.x, p.y};
}

// Tries another body scale at the same size in the world: the mesh shrinks by what the
// scale grows (the ripple's lengths with it), before the bodies come up.
float gBodyScale = 0.0f;
void RescaleBodies() {
  if (gBodyScale <= 0.0f) return;
  std::vector<MeshDeformer*> deformers;
  for (const auto& root : engine::SceneManager::GetActiveScene().roots())
    root->GetComponentsInChildren<MeshDeformer>(deformers, true);
  float shrink = 1.0f;
  for (MeshDeformer* d : deformers) {
    shrink = d->transform().localScale.x / gBodyScale;
    auto* filter = d->gameObject().GetComponent<engine::MeshFilter>();
    auto mesh = filter->sharedMesh->Clone();
    for (auto& v : mesh->MutableVertices()) v *= shrink;
    mesh->MarkChanged();
    filter->sharedMesh = mesh;
    d->transform().localScale = glm::vec3(gBodyScale);
  }
  std::vector<engine::Ripple*> ripples;
  for (const auto& root : engine::SceneManager::GetActiveScene().roots())
    root->GetComponentsInChildren<engine::Ripple>(ripples, true);
  for (engine::Ripple* r : ripples) {
    r->amplitude *= shrink;
    r->wavelength *= shrink;
    r->speed *= shrink;
    r->centre *= shrink;
  }
}

bool RunKind(int kind, bool workshop, KindFigures& out, glm::vec2* pressAt) {
  SelectKind(kind);
  engine::SceneManager::LoadSceneNow("Scene");
  RescaleBodies();
  auto& runtime = engine::Runtime::Get();
  for (int i = 0; i < 3; ++i) runtime.Step();
  Body body = FindShownBody();
  if (!body.deformer || !engine::Camera::main()) return false;
  if (workshop) {
    const auto look = body::WorkshopLookOf(static_cast<SlimeType>(kind));
    if (!look) return false;
    body.deformer->springForce = look->springForce;
    body.deformer->dampingDown = look->dampingDown;
    body.deformer->dampingUp = look->dampingUp;
    for (MeshDeformerInput* input : engine::FindObjectsOfType<MeshDeformerInput>()) input->force = look->force;
  }
  const glm::vec2 at = TouchOnScreen(body);
  if (pressAt) *pressAt = at;
  Pointer(engine::InputEvent::Type::PointerMove, at);
  runtime.Step();
  Pointer(engine::InputEvent::Type::PointerDown, at);
  for (int i = 0; i < kHoldFrames; ++i) {
    runtime.Step();
    Measure(body, out.press);
  }
  for (int i = 1; i <= kDragFrames; ++i) {
    Pointer(engine::InputEvent::Type::PointerMove, at + glm::vec2(kDragPixels * i / kDragFrames, 0.0f));
    runtime.Step();
    Measure(body, out.drag);
  }
  Pointer(engine::InputEvent::Type::PointerUp, at + glm::vec2(kDragPixels, 0.0f));
  for (int i = 0; i < kSettleFrames; ++i) {
    runtime.Step();
    Measure(body, out.release);
  }
  return true;
}

const char* KindName(int kind) {
  static const char* names[] = {"Classic", "HighVoltage", "Blistered",  "Magical", "Lava",  "LiquidPlastic",
                                "Depth",   "Organic",     "LiquidMetal", "Slime",  "Flare", "Glitter"};
  return names[kind];
}

// The same gesture for the game's --script, in screenshot pixels (from the top-left), with
// a screenshot at each moment worth looking at.
void WriteScript(const std::string& path, glm::vec2 at, const std::string& shots) {
  const float h = static_cast<float>(engine::Screen::height());
  const float x = at.x, y = h - at.y;
  std::ofstream f(path);
  f << "# The squish check's gesture: press, hold, drag, release, settle.\n"
    << "wait 10 frames\n"
    << "move " << x << " " << y << "\n"
    << "wait 1 frames\n"
    << "press " << x << " " << y << "\n"
    << "wait 2 frames\nscreenshot " << shots << "-press-1.png\n"
    << "wait 28 frames\nscreenshot " << shots << "-press-2-hold.png\n";
  for (int i = 1; i <= kDragFrames; ++i) {
    f << "move " << x + kDragPixels * i / kDragFrames << " " << y << "\n";
    if (i == kDragFrames / 2) f << "screenshot " << shots << "-drag-1.png\n";
    f << "wait 1 frames\n";
  }
  f << "screenshot " << shots << "-drag-2.png\n"
    << "release\n"
    << "wait 3 frames\nscreenshot " << shots << "-release-1.png\n"
    << "wait 6 frames\nscreenshot " << shots << "-release-2.png\n"
    << "wait 12 frames\nscreenshot " << shots << "-release-3.png\n"
    << "wait 60 frames\nscreenshot " << shots << "-release-4-settled.png\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string scriptPath, shots = "/tmp/squish";
  int onlyKind = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--write-script") && i + 1 < argc) {
      scriptPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) {
      shots = argv[++i];
    } else if (!std::strcmp(argv[i], "--body-scale") && i + 1 < argc) {
      gBodyScale = static_cast<float>(std::atof(argv[++i]));
    } else if (!std::strcmp(argv[i], "--kind") && i + 1 < argc) {
      onlyKind = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--kind N] [--write-script FILE [--shots PREFIX]]\n", argv[0]);
      return 2;
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string folder = (std::filesystem::temp_directory_path() / "gloopery-squish-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  engine::Log::SetStderrEnabled(false);
  auto& runtime = engine::Runtime::Get();
  runtime.ResetForTests();
  runtime.SetFixedStep(kStep);
  engine::Application::SetPersistentDataPath(folder);
  scenes::RegisterBuildList();
  std::string error;
  if (!scenes::StartGameServices({.hostFacts = "", .developmentStart = true}, &error)) {
    std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
    return 1;
  }

  if (!scriptPath.empty()) {
    KindFigures ignored;
    glm::vec2 at;
    if (!RunKind(onlyKind >= 0 ? onlyKind : 0, false, ignored, &at)) return 1;
    WriteScript(scriptPath, at, shots);
    std::printf("wrote %s (press at %.0f, %.0f from the top-left)\n", scriptPath.c_str(), at.x,
                engine::Screen::height() - at.y);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(folder);
    return 0;
  }

  std::printf("%-9s %-14s | %-15s | %-15s | %-15s\n", "table", "kind", "press + hold", "drag", "release");
  std::printf("%-9s %-14s | %6s %8s | %6s %8s | %6s %8s\n", "", "", "folded", "crease", "folded", "crease", "folded",
              "crease");
  int worstFolded = 0;
  float worstCrease = 0.0f;
  for (bool workshop : {false, true}) {
    for (int kind = 0; kind < 12; ++kind) {
      if (onlyKind >= 0 && kind != onlyKind) continue;
      const auto type = static_cast<SlimeType>(kind);
      if (!body::PlayLookOf(type) || (workshop && !body::WorkshopLookOf(type))) continue;
      KindFigures f;
      if (!RunKind(kind, workshop, f, nullptr)) {
        std::printf("%-9s %-14s | the body did not come up\n", workshop ? "workshop" : "play", KindName(kind));
        continue;
      }
      std::printf("%-9s %-14s | %6d %7.1f° | %6d %7.1f° | %6d %7.1f°\n", workshop ? "workshop" : "play",
                  KindName(kind), f.press.foldedFacets, f.press.sharpestCrease, f.drag.foldedFacets,
                  f.drag.sharpestCrease, f.release.foldedFacets, f.release.sharpestCrease);
      for (const PhaseFigures* p : {&f.press, &f.drag, &f.release}) {
        worstFolded = std::max(worstFolded, p->foldedFacets);
        worstCrease = std::max(worstCrease, p->sharpestCrease);
      }
    }
  }
  std::printf("worst: %d folded facets, sharpest crease %.1f°\n", worstFolded, worstCrease);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(folder);
  return 0;
}

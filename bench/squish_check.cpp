// A development check of how the squish looks, without drawing: the standard gesture on the
// slime each scene really shows, for every kind of both look tables:
//   play      the play scene, the kind's own body and look;
//   home      the main scene's home view, the kind's own body and look;
//   picture   the picture scene's slime (its one look, on the Classic line);
//   workshop  the workshop, the base of the kind just picked (the slime grows as the drag
//             rubs it), on the workshop's own body and look;
//   grown     the workshop's slime rubbed to its full size, in the colour step.
// Per phase (press and hold, drag, release and settle) it prints the worst frame's folded
// facets, sharpest crease and largest pull, and while the finger is down the pull at the
// finger (world units and % of the radius), at the far side, the far side's share of the
// finger's, and how far the surface near the finger moves on screen (95th percentile of its
// vertices and the largest; scenes/lab/SquishCheck.h says what they are); after the release,
// the pull left at the end of the settling. It names every goal a kind misses (no folded
// facet; far side at most a third of the finger; the finger's pull at least 8 % of the radius
// and under the push point's offset; at least 18 px on screen near the finger; the workshop's
// rows are held to the folds, the far side and the offset, scenes/lab/SquishCheck.h says why)
// and exits with 1 when any kind of any row misses one. The test command runs it.
//
//   build/release/bench_squish_check                    # every row
//   build/release/bench_squish_check --kind 0           # one kind
//   build/release/bench_squish_check --body-scale 0.3   # the bowl scenes' bodies at another scale,
//                                                       # the same size in the world
//   build/release/bench_squish_check --holder-scale 0.35 # the bowl scenes' holders at another
//                                                       # scale, the bodies' own scales grown
//                                                       # to keep them the same in the world
//   build/release/bench_squish_check --seat-scale 0.1   # the workshop's seat likewise
//   build/release/bench_squish_check --set-scale 0.5    # the whole workshop set at another
//                                                       # size in the world, the same picture
//   build/release/bench_squish_check --hold 120 --drag 40 90   # another gesture: hold 120
//                                                       # frames, drag 40 px over 90 frames
//   build/release/bench_squish_check --write-script F --row workshop|grown|play|home|picture
//       [--kind N] [--shots PREFIX] [--data-dir D]   # the row's gesture as an input script
//                          # with screenshots, for build/gloopery --scene CreateSlime (or the
//                          # row's scene) --script F --data-dir D (D keeps the selected slime)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Physics.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Renderers.h"
#include "engine/motion/Ripple.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/body/MeshDeformer.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "scenes/lab/SquishCheck.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

enum class Row { Play, Home, Picture, Workshop, Grown };
constexpr Row kRows[] = {Row::Play, Row::Home, Row::Picture, Row::Workshop, Row::Grown};

const char* RowName(Row row) {
  switch (row) {
    case Row::Play: return "play";
    case Row::Home: return "home";
    case Row::Picture: return "picture";
    case Row::Workshop: return "workshop";
    case Row::Grown: return "grown";
  }
  return "";
}

const char* SceneOf(Row row) {
  switch (row) {
    case Row::Play: return "Scene";
    case Row::Home: return "mainScene";
    case Row::Picture: return "\"Picture Slime\"";
    default: return "CreateSlime";
  }
}

const char* KindName(int kind) {
  static const char* names[] = {"Classic", "HighVoltage", "Blistered",  "Magical", "Lava",  "LiquidPlastic",
                                "Depth",   "Organic",     "LiquidMetal", "Slime",  "Flare", "Glitter"};
  return names[kind];
}

// Scales a body's mesh by `by`: its rest mesh (a copy, the bodies may share it) and its own
// copy, the one the deformer works on and the collider's rays hit.
void ScaleBodyMesh(engine::GameObject& body, float by) {
  auto* filter = body.GetComponent<engine::MeshFilter>();
  auto rest = filter->sharedMesh->Clone();
  for (auto& v : rest->MutableVertices()) v *= by;
  rest->MarkChanged();
  auto own = filter->mesh();
  own->MutableVertices() = rest->vertices();
  own->MarkChanged();
  filter->sharedMesh = rest;
}

// Gives a body `newScale` at the same size in the world: its mesh shrinks by what the scale
// grows (a ripple's lengths with it).
void Rescale(engine::GameObject& scaled, engine::GameObject& body, float newScale) {
  const float shrink = scaled.transform().localScale.x / newScale;
  ScaleBodyMesh(body, shrink);
  scaled.transform().localScale = glm::vec3(newScale);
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

float gBodyScale = 0.0f, gSeatScale = 0.0f;
scenes::SquishGesture gGesture;

float gHolderScale = 0.0f;

void RescalePlayBodies() {
  std::vector<MeshDeformer*> deformers;
  for (const auto& root : engine::SceneManager::GetActiveScene().roots())
    root->GetComponentsInChildren<MeshDeformer>(deformers, true);
  if (gHolderScale > 0.0f) {
    // The holder at another scale, each body's own scale grown by what the holder's shrinks:
    // the same mesh at the same size in the world.
    std::vector<engine::Transform*> holders;
    for (MeshDeformer* d : deformers) {
      engine::Transform* holder = d->transform().parent();
      if (!holder) continue;
      if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
      d->transform().localScale *= holder->localScale.x / gHolderScale;
    }
    for (engine::Transform* holder : holders) holder->localScale = glm::vec3(gHolderScale);
  }
  if (gBodyScale > 0.0f)
    for (MeshDeformer* d : deformers) Rescale(d->gameObject(), d->gameObject(), gBodyScale);
}

float gSetScale = 0.0f;
void ShrinkSet(engine::GameObject& seat, engine::GameObject& slime);

// The workshop at another seat scale (the slime the same size in the world), and the whole
// set (camera, bowl, slime) at another size in the world, the picture unchanged.
void RescaleWorkshop() {
  engine::GameObject* seat = engine::GameObject::Find("Slime Seat", true);
  engine::GameObject* slime = seat ? seat->Find("Slime") : nullptr;
  if (!slime) return;
  if (gSeatScale > 0.0f) Rescale(*seat, *slime, gSeatScale);
  if (gSetScale > 0.0f) ShrinkSet(*seat, *slime);
}

void ShrinkSet(engine::GameObject& seatObject, engine::GameObject& slimeObject) {
  engine::GameObject* seat = &seatObject;
  engine::GameObject* slime = &slimeObject;
  for (const auto& root : engine::SceneManager::GetActiveScene().roots()) {
    engine::Transform& t = root->transform();
    if (root->GetComponent<engine::Camera>() || root.get() == seat) {
      t.localPosition *= gSetScale;
    } else if (root->name == "Table Mat" || root->name == "Bowl") {
      t.localPosition *= gSetScale;
      t.localScale *= gSetScale;
    }
  }
  ScaleBodyMesh(*slime, gSetScale);
}

std::optional<scenes::SquishFigures> RunRow(Row row, int kind) {
  const auto type = static_cast<SlimeType>(kind);
  if (row == Row::Play) return scenes::SquishInPlay(type, gGesture, RescalePlayBodies);
  if (row == Row::Home) return scenes::SquishInHomeView(type, gGesture, RescalePlayBodies);
  // The picture scene has one look, shown on the Classic line.
  if (row == Row::Picture)
    return kind == 0 ? scenes::SquishInPicture(gGesture, RescalePlayBodies) : std::nullopt;
  return scenes::SquishInWorkshop(type, row == Row::Grown ? scenes::WorkshopStage::Grown : scenes::WorkshopStage::Fresh,
                                  gGesture, RescaleWorkshop);
}

}  // namespace

int main(int argc, char** argv) {
  std::string scriptPath, shots = "/tmp/squish", dataDir;
  std::optional<Row> onlyRow;
  int onlyKind = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--write-script") && i + 1 < argc) {
      scriptPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) {
      shots = argv[++i];
    } else if (!std::strcmp(argv[i], "--body-scale") && i + 1 < argc) {
      gBodyScale = static_cast<float>(std::atof(argv[++i]));
    } else if (!std::strcmp(argv[i], "--holder-scale") && i + 1 < argc) {
      gHolderScale = static_cast<float>(std::atof(argv[++i]));
    } else if (!std::strcmp(argv[i], "--hold") && i + 1 < argc) {
      gGesture.holdFrames = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--drag") && i + 2 < argc) {
      gGesture.dragPixels = static_cast<float>(std::atof(argv[++i]));
      gGesture.dragFrames = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--set-scale") && i + 1 < argc) {
      gSetScale = static_cast<float>(std::atof(argv[++i]));
    } else if (!std::strcmp(argv[i], "--seat-scale") && i + 1 < argc) {
      gSeatScale = static_cast<float>(std::atof(argv[++i]));
    } else if (!std::strcmp(argv[i], "--kind") && i + 1 < argc) {
      onlyKind = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--row") && i + 1 < argc) {
      const std::string name = argv[++i];
      for (Row row : kRows)
        if (name == RowName(row)) onlyRow = row;
      if (!onlyRow) {
        std::fprintf(stderr, "unknown row '%s' (play, home, picture, workshop or grown)\n", name.c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr,
                   "usage: %s [--kind N] [--row play|home|picture|workshop|grown] [--hold FRAMES] [--drag PIXELS FRAMES]\n"
                   "          [--holder-scale S] [--body-scale S] [--seat-scale S] [--set-scale S]\n"
                   "          [--write-script FILE [--shots PREFIX] [--data-dir DIR]]\n",
                   argv[0]);
      return 2;
    }
  }
  if (onlyKind >= 12) {
    std::fprintf(stderr, "--kind is 0 to 11\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A folder of the caller's keeps what the check saved (the selected slime), for the game to
  // open with the script; the check's own folder goes when it ends.
  std::string folder = dataDir;
  if (folder.empty()) {
    folder = (std::filesystem::temp_directory_path() / "gloopery-squish-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
  } else {
    std::filesystem::create_directories(folder);
  }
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
  auto finish = [&](int code) {
    engine::PlayerPrefs::Close();
    if (dataDir.empty()) std::filesystem::remove_all(folder);
    return code;
  };

  if (!scriptPath.empty()) {
    const Row row = onlyRow.value_or(Row::Workshop);
    const int kind = onlyKind >= 0 ? onlyKind : 0;
    const auto figures = RunRow(row, kind);
    if (!figures) {
      std::fprintf(stderr, "%s has no %s row\n", KindName(kind), RowName(row));
      return finish(1);
    }
    std::ofstream f(scriptPath);
    if (row == Row::Play || row == Row::Home || row == Row::Picture)
      f << "wait 10 frames\n";
    else
      f << scenes::WorkshopStageScript(static_cast<SlimeType>(kind),
                                       row == Row::Grown ? scenes::WorkshopStage::Grown : scenes::WorkshopStage::Fresh,
                                       *figures);
    f << scenes::GestureScript(*figures, shots, gGesture);
    std::printf("wrote %s (press at %.0f, %.0f from the top-left); run it in --scene %s\n", scriptPath.c_str(),
                figures->pressedAt.x, figures->pressedAt.y, SceneOf(row));
    return finish(0);
  }

  std::printf("%-9s %-14s %-8s %6s %7s %6s | %-13s %6s %5s | %s\n", "row", "kind", "phase", "folded", "crease",
              "pull", "finger", "far", "share", "near the finger on screen");
  int worstFolded = 0, missedKinds = 0;
  float worstCrease = 0.0f;
  for (Row row : kRows) {
    if (onlyRow && row != *onlyRow) continue;
    for (int kind = 0; kind < 12; ++kind) {
      if (onlyKind >= 0 && kind != onlyKind) continue;
      const auto f = RunRow(row, kind);
      if (!f) continue;  // the kind has no look (or no base) there
      const std::pair<const char*, const scenes::SquishPhase*> phases[] = {
          {"hold", &f->press}, {"drag", &f->drag}, {"release", &f->release}};
      for (const auto& [name, p] : phases) {
        const bool first = p == &f->press;
        std::printf("%-9s %-14s %-8s %6d %6.1f° %5.1f%% |", first ? RowName(row) : "", first ? KindName(kind) : "", name,
                    p->foldedFacets, p->sharpestCrease, p->largestPull);
        if (p == &f->release) {
          std::printf(" left %.1f%% of the radius 1.5 s after\n", f->settled.largestPull);
        } else {
          const float share = p->fingerPull > 0.0f ? p->farPull / p->fingerPull : 0.0f;
          std::printf(" %.3f %5.1f%% %6.3f %5.2f | %5.1f px (95%%), %5.1f px largest\n", p->fingerPull,
                      f->radius > 0.0f ? 100.0f * p->fingerPull / f->radius : 0.0f, p->farPull, share,
                      p->nearOnScreen95, p->nearOnScreenLargest);
        }
        worstFolded = std::max(worstFolded, p->foldedFacets);
        worstCrease = std::max(worstCrease, p->sharpestCrease);
      }
      const bool workshop = row == Row::Workshop || row == Row::Grown;
      const auto missed = scenes::MissedGoals(*f, workshop ? scenes::kWorkshopGoals : scenes::SquishGoals{});
      if (!missed.empty()) ++missedKinds;
      for (const std::string& m : missed) std::printf("%27s missed: %s\n", "", m.c_str());
    }
  }
  std::printf("worst: %d folded facets, sharpest crease %.1f°; %d kinds missed a goal\n", worstFolded, worstCrease,
              missedKinds);
  return finish(missedKinds > 0 ? 1 : 0);
}

/*
 * Builds a bench for trying the slime's feel: a bowl, one deformable body, a pointer input and a
 * button that acts on that input. The body's mesh, collider, springs and sound sit on one object,
 * while the input has its own, which is also the target of the button's click. LabModeLabel gets
 * both the input and the button's text, so the caption can follow the mode.
 */
#include "scenes/lab/LabScene.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "engine/audio/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/body/BlobMesh.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/MouseDrag.h"
#include "scenes/SceneKit.h"
#include "scenes/art/GeneratedSounds.h"
#include "scenes/art/ShowcaseScene.h"
#include "scenes/lab/LabModeLabel.h"

namespace {

// A quarter second of filtered noise under a falling wet tone, for when no squish sound was
// registered.
std::shared_ptr<engine::AudioClip> MakeSquish() {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "squish";
  clip->frequency = 22050;
  // Integer division gives 5512 samples, a hair under a quarter second.
  const int count = clip->frequency / 4;
  clip->samples.resize(count);
  // The fixed seed makes the noise repeat from run to run.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  float low = 0.0f, phase = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / count;
    // A one-pole low-pass: each sample moves 12% of the way towards fresh noise, which dulls the
    // hiss.
    low += 0.12f * (noise(rng) - low);
    // Adding up the phase step by step keeps the wave continuous while the pitch falls from 260 Hz
    // towards 90 Hz.
    phase += 2.0f * 3.14159265f * (260.0f - 170.0f * t) / clip->frequency;
    // The sine arch starts at zero and ends close to it, so the clip can loop without a click. The
    // second factor weights the start: halfway through, the envelope is 1.0 * 0.7.
    const float envelope = std::sin(3.14159265f * t) * (1.0f - 0.6f * t);
    const float s = (0.55f * low + 0.45f * std::sin(phase + 2.5f * low)) * envelope;
    // Clamping before scaling limits the peak to 12000, well inside the 16-bit range.
    clip->samples[i] = static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 12000.0f);
  }
  return clip;
}

}  // namespace

void BuildLabScene(engine::Scene& scene) {
  using namespace engine;

  Camera* camera = scenes::AddCamera(scene, {0.0f, 4.6f, -5.6f}, {0.0f, 0.6f, 0.0f});
  camera->fieldOfView = 48.0f;
  Light* light = scenes::AddLight(scene, {-0.45f, -0.80f, 0.55f}, 1.05f);
  light->color = {1.0f, 0.97f, 0.93f};

  GameObject* bowl = scene.CreateObject("Bowl");
  // With 72 segments each facet of the bowl spans 5 degrees.
  bowl->AddComponent<MeshFilter>()->sharedMesh = art::MakeBowlMesh(2.3f, 1.15f, 72);
  auto glaze = std::make_shared<Material>();
  glaze->name = "Bowl Glaze";
  glaze->mainTexture = Resources::LoadTexture("bowl/surface");
  glaze->color = {0.90f, 0.95f, 1.0f, 1.0f};
  glaze->glossiness = 0.85f;
  bowl->AddComponent<MeshRenderer>()->sharedMaterials = {glaze};

  // The body: about ten thousand vertices, resting in the bowl.
  GameObject* slime = scene.CreateObject("Slime");
  slime->transform().localPosition = {0.0f, 0.52f, 0.0f};
  slime->transform().localScale = glm::vec3(1.62f);
  auto mesh = body::MakeBlobMesh({.level = 5});
  slime->AddComponent<MeshFilter>()->sharedMesh = mesh;
  // Element 0 is the decoration layer (hidden: alpha 0), element 1 the body surface.
  auto decoration = std::make_shared<Material>();
  decoration->name = "Decoration";
  decoration->mainTexture = Resources::LoadTexture("decoration/1");
  decoration->blend = BlendMode::Alpha;
  // Under alpha blending a zero here leaves the body's colour untouched; raising it would bring
  // the layer into view.
  decoration->color = {1.0f, 1.0f, 1.0f, 0.0f};
  auto surface = std::make_shared<Material>();
  surface->name = "Body";
  surface->mainTexture = Resources::LoadTexture("body/Classic");
  surface->color = {0.72f, 0.90f, 1.0f, 1.0f};
  surface->glossiness = 0.75f;
  surface->rimStrength = 0.45f;
  slime->AddComponent<MeshRenderer>()->sharedMaterials = {decoration, surface};
  // Rays test the body at rest: close enough for a surface that dents by a few hundredths.
  slime->AddComponent<MeshCollider>()->sharedMesh = mesh;
  // The play scene's springs and push of the classic kind.
  auto* deformer = slime->AddComponent<MeshDeformer>();
  deformer->springForce = 15.28f;
  deformer->dampingDown = 4.31f;
  deformer->dampingUp = 10.2f;
  auto* squish = slime->AddComponent<AudioSource>();
  squish->clip = Resources::LoadClip("squish");
  if (!squish->clip) squish->clip = MakeSquish();
  // Looping lets so short a clip last through a longer drag.
  squish->loop = true;
  squish->volume = art::kSquishVolume;
  slime->AddComponent<MouseDrag>()->audio = squish;

  GameObject* inputObject = scene.CreateObject("Slime Input");
  auto* input = inputObject->AddComponent<MeshDeformerInput>();
  input->force = 2.0f;

  GameObject* canvas = scenes::AddCanvas(scene, "Canvas");
  canvas->GetComponent<RectTransform>()->Stretch();
  scenes::AddText(*canvas, "Title", "Press and drag the slime", {0.5f, 1.0f}, {0.0f, -140.0f}, {1000.0f, 120.0f},
                  64.0f);
  Button* mode = scenes::AddButton(*canvas, "Mode Button", "Pointer mode", {0.5f, 0.0f}, {0.0f, 170.0f},
                                   {520.0f, 150.0f});
  // The method is named by a string, so the compiler will not notice if it is renamed.
  mode->Bind(inputObject, "OnButtonClick");
  if (auto* image = mode->gameObject().GetComponent<Image>()) image->color = {0.52f, 0.33f, 0.74f, 1.0f};
  auto* label = mode->gameObject().AddComponent<LabModeLabel>();
  label->input = input;
  // If the button has no Label child, the reference simply stays unset.
  if (auto* labelObject = mode->gameObject().Find("Label")) label->label = labelObject->GetComponent<Text>();
}

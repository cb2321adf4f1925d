/*
 * Runs the making of one slime as a small state machine held in `curStep`. A click on a base,
 * colour or decoration writes the choice into the shared record `slime`, prepares the slime's
 * materials and starts the drag timer. Update then fills that timer in moving frames, lets
 * CurStepWork paint the progress, and on a full timer raises `curStep` so NextStep opens the next
 * panel. The click methods don't check `curStep`; the order of steps rests on which panel is
 * showing. The naming clicks end in SaveSlimes, which puts the record into the slime file once.
 */
#include "game/creation/MakeSlimes.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/core/Log.h"
#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"
#include "game/data/SaveData.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/Constant.h"
#include "game/body/HtmlColor.h"
#include "game/body/KindFinish.h"
#include "game/interface/ShowIfSet.h"


namespace {

// A phase runs from 1 to 10, so nine units must be dragged in: about nine seconds of moving drag
// at a `timerSpeed` of 1, about three at 3. Progress therefore begins near 0.1, not at 0.
constexpr float kPhaseFull = 10.0f;
constexpr float kPhaseStart = 1.0f;
// Step 0 grows the slime from 1.5 by feeding each frame's scale back in.
constexpr float kGrowthBase = 1.5f;
// With progress t held steady, the fed-back scale settles at 1.5 / (1 - t / 2.6): about 1.86 at t
// = 0.5 and 2.4375 at t = 1. A divisor above 1 keeps the feedback from running away at a full
// timer.
constexpr float kGrowthDivisor = 2.6f;
constexpr glm::vec2 kDecorationTiling{2.0f, 2.0f};

// Goes by the whole hierarchy, so a panel that is active itself but sits under an inactive parent
// counts as not shown, as does an unset reference.
bool Shown(const engine::Ref<engine::GameObject>& panel) {
  engine::GameObject* object = panel.Get();
  return object && object->activeInHierarchy();
}

void SetBar(const engine::Ref<engine::Scrollbar>& bar, float size) {
  if (engine::Scrollbar* scrollbar = bar.Get()) scrollbar->size = size;
}

// The index is taken as a signed 64-bit number so that a negative one is caught here, before the
// cast to size_t would turn it into a huge position.
template <class List>
auto& Element(List& list, long long index, const char* what) {
  if (index < 0 || index >= static_cast<long long>(list.size()))
    throw std::out_of_range(
        fmt::format("MakeSlimes: {} has no element {} (it has {})", what, index, static_cast<long long>(list.size())));
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

void MakeSlimes::Start() {
  slime = std::make_shared<UserSlimeData>();
  saved_ = false;
  // The flag is a reference to SlimePointer's static one and outlives the scene; a true left over
  // from before would fill the timer without a drag.
  mouseMoving = false;
  SaveData::dataPath = SaveData::DefaultPath();
  engine::GameObject* body = slimeObject.Get();
  // Left empty when there is no slime object; ApplySlimesTypeFactors then throws when it needs the
  // deformer.
  meshDeformer = body ? body->GetComponent<MeshDeformer>() : nullptr;
  Constant::ReportState(2, "MakeSlimes");
}

void MakeSlimes::Update() {
  // The back key asks first; after saving there is nothing to lose, so it goes home.
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    // Home is tested before the leave question, so after saving the key goes home even with that
    // panel open. Before saving, the key opens and closes the panel in turn.
    if (saved_) {
      ClickOnHomeButton();
    } else if (Shown(ClosePanel)) {
      ClickOnCloseNo();
    } else {
      ClickOnCloseButton();
    }
  }

  if (!timechecking || !mouseMoving) return;
  // Dragging behind the leave question works nothing in.
  if (Shown(ClosePanel)) return;
  // The frame that fills the timer still draws its effect, and the phase ends on the next moving
  // frame. From 9.99 a frame of 0.02 gives 10.01, so progress can pass 1 slightly.
  if (dragingTime <= timeToDrag) {
    dragingTime += engine::Time::deltaTime() * timerSpeed;
    SetBar(timeScrollBar, dragingTime / timeToDrag);
    engine::Log::Message("Drag Time if");
    CurStepWork();
  } else {
    // Raised first because NextStep goes by the step just reached: from 0 it becomes 1 and the
    // colour panel opens.
    ++curStep;
    NextStep();
    timechecking = false;
    dragingTime = 0.0f;
    SetBar(timeScrollBar, 0.0f);
    engine::Log::Message("Drag Time else ");
  }
}

void MakeSlimes::CurStepWork() {
  const float t = dragingTime / timeToDrag;
  switch (curStep) {
    case 0: {
      curScale = curScale / kGrowthDivisor * t + kGrowthBase;
      if (engine::GameObject* body = slimeObject.Get()) body->transform().localScale = glm::vec3(curScale);
      break;
    }
    case 1: {
      // Clamped because the last frame can overshoot 1, which would push the colour past its
      // target. A channel with target 0.2 goes from white to 0.92 at t = 0.1 and ends at 0.2.
      const float mix = glm::clamp(t, 0.0f, 1.0f);
      const glm::vec4 white{1.0f};
      SlimeLayer(1).color = white + (targetColor - white) * mix;
      break;
    }
    case 2: {
      // Only the alpha follows the timer; the other channels are those ClickOnDecoration took from
      // the layer.
      targetColor.a = t;
      SlimeLayer(0).color = targetColor;
      break;
    }
    default: break;
  }
}

void MakeSlimes::NextStep() {
  switch (curStep) {
    case 1:
      ShowIfSet(timerPanel, false);
      ShowIfSet(colorPanel, true);
      break;
    case 2:
      ShowIfSet(timerPanel, false);
      ShowIfSet(decorationPanel, true);
      break;
    case 3:
      ShowIfSet(timerPanel, false);
      ShowIfSet(namePanel, true);
      Constant::ReportState(4, "NextStep");
      break;
    default: break;
  }
}

// Leaves `curStep` alone: the caller must already have set up the texture or target colour that
// CurStepWork will use for the current step.
void MakeSlimes::StartTimedPhase() {
  timeToDrag = kPhaseFull;
  timechecking = true;
  dragingTime = kPhaseStart;
}

void MakeSlimes::ClickOnSlime(int index) {
  StaticScript::PlayClick();
  if (!slime) throw std::runtime_error("MakeSlimes: no slime record is being made");
  slime->slimeTexture = index;
  AssignSlimeType(index);
  // Must come before the body texture is set below, because it replaces material 1 with a fresh
  // copy and a texture set earlier would be lost.
  ApplySlimesTypeFactors(slime->slimeType);
  engine::GameObject* body = slimeObject.Get();
  if (!body) throw std::runtime_error("MakeSlimes: slimeObject is not set");
  body->SetActive(true);
  SlimeLayer(1).mainTexture = Element(slimeTextures, index, "slimeTextures");
  engine::Material& decoration = SlimeLayer(0);
  // Alpha 0 hides the decoration layer through the growing and colouring steps; step 2 fades it
  // in.
  decoration.color = glm::vec4(glm::vec3(decoration.color), 0.0f);
  ShowIfSet(slimePanel, false);
  ShowIfSet(timerPanel, true);
  StartTimedPhase();
}

void MakeSlimes::ClickOnColor(const std::string& colorCode) {
  StaticScript::PlayClick();
  if (!slime) throw std::runtime_error("MakeSlimes: no slime record is being made");
  slime->colorCode = colorCode;
  targetColor = SlimeColorOfCode(colorCode, slime->slimeName);
  ShowIfSet(colorPanel, false);
  ShowIfSet(timerPanel, true);
  StartTimedPhase();
}

void MakeSlimes::ClickOnDecoration(int index) {
  StaticScript::PlayClick();
  if (!slime) throw std::runtime_error("MakeSlimes: no slime record is being made");
  slime->decorationItem = index;
  ShowIfSet(decorationPanel, false);
  engine::Material& decoration = SlimeLayer(0);
  targetColor = decoration.color;
  // No decoration means nothing to drag in, so the step is advanced here by hand, from 2 to 3, and
  // the name panel opens without a timed phase.
  if (index == 0) {
    ++curStep;
    NextStep();
    return;
  }
  decoration.mainTextureScale = kDecorationTiling;
  // Choice 1 uses element 0. Widening before the subtraction keeps even the smallest int from
  // overflowing, so Element can reject it.
  decoration.mainTexture = Element(decorationTextures, static_cast<long long>(index) - 1, "decorationTextures");
  ShowIfSet(timerPanel, true);
  StartTimedPhase();
}

void MakeSlimes::ClickOnEnterName(engine::GameObject* txtName) {
  StaticScript::PlayClick();
  if (!txtName) throw std::invalid_argument("MakeSlimes: ClickOnEnterName needs the text element of a name");
  // Checked before the name is written, so a late click can't rename a record that has already
  // been saved.
  if (saved_) return;
  if (!slime) throw std::runtime_error("MakeSlimes: no slime record is being made");
  slime->slimeName = txtName->name.empty() ? kUnnamedSlime : txtName->name;
  SaveSlimes();
}

void MakeSlimes::ClickOnSkipButton() {
  StaticScript::PlayClick();
  if (saved_) return;
  if (!slime) throw std::runtime_error("MakeSlimes: no slime record is being made");
  // The empty list needs its own branch: size() - 1 would wrap to the largest size_t. The bounds
  // are inclusive, so five names draw 0 to 4.
  if (slimeNames.empty()) {
    slime->slimeName = kUnnamedSlime;
  } else {
    std::uniform_int_distribution<std::size_t> pick(0, slimeNames.size() - 1);
    slime->slimeName = slimeNames[pick(nameDraw_)];
  }
  SaveSlimes();
}

void MakeSlimes::SaveSlimes() {
  // A second confirm (two buttons in one frame, a key and a click) must not add the slime twice.
  if (saved_) return;
  saved_ = true;
  slime->userCreated = true;
  std::shared_ptr<UserSlimes> root = SaveData::LoadSlimes();
  // LoadSlimes gives null both when there was no file yet and when reading failed; either way the
  // slime starts a new list. SaveData keeps an unreadable file aside before replacing it.
  if (!root) root = std::make_shared<UserSlimes>();
  if (!root->UserCreatedSlimes) root->UserCreatedSlimes.emplace();
  root->UserCreatedSlimes->push_back(slime);
  // The list entry and the selection share one record, not two copies.
  root->SelectedSlime = slime;
  SaveData::SaveSlimes(*root);
  engine::Log::Message(fmt::format("Slime {}", root->UserCreatedSlimes->size()));
  ShowIfSet(namePanel, false);
  Constant::ReportState(5, "SaveSlimes");
  ShowIfSet(playWithSlimePanel, true);
}

void MakeSlimes::ClickOnPlayButton() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("Scene");
  Constant::ReportState(2, "ClickOnPlayButton");
}

void MakeSlimes::ClickOnHomeButton() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("mainScene");
}

void MakeSlimes::ClickOnCloseButton() {
  StaticScript::PlayClick();
  // Typing goes nowhere behind the question.
  if (engine::InputField* field = engine::InputField::focused()) field->DeactivateInputField();
  // While this panel shows, Update holds the timer where it is; ClickOnCloseNo lets the phase go
  // on from the same fill.
  ShowIfSet(ClosePanel, true);
  Constant::ReportState(4, "ClickOnCloseButton");
}

void MakeSlimes::ClickOnCloseNo() {
  StaticScript::PlayClick();
  ShowIfSet(ClosePanel, false);
}

// Leaves without calling SaveSlimes, so a record not yet saved is dropped with the scene.
void MakeSlimes::ClickOnCloseYes() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("mainScene");
}

// The reference belongs to the material now in that slot. Fetch it again after
// ApplySlimesTypeFactors, which puts another material into slot 1.
engine::Material& MakeSlimes::SlimeLayer(int element) {
  engine::GameObject* body = slimeObject.Get();
  if (!body) throw std::runtime_error("MakeSlimes: slimeObject is not set");
  auto* renderer = body->GetComponent<engine::MeshRenderer>();
  if (!renderer) throw std::runtime_error(fmt::format("MakeSlimes: the slime '{}' has no MeshRenderer", body->name));
  auto& material = Element(renderer->materials(), element, "the slime's materials");
  if (!material) throw std::runtime_error(fmt::format("MakeSlimes: the slime's material {} is missing", element));
  return *material;
}

void MakeSlimes::ApplySlimesTypeFactors(SlimeType type) {
  const auto look = body::WorkshopLookOf(type);
  // A kind without a workshop look returns before any scene reference is checked, so it can't
  // throw here.
  if (!look) return;
  MeshDeformer* deformer = meshDeformer.Get();
  if (!deformer) throw std::runtime_error("MakeSlimes: meshDeformer is not set");
  MeshDeformerInput* input = meshDeformerInput.Get();
  if (!input) throw std::runtime_error("MakeSlimes: meshDeformerInput is not set");
  engine::GameObject* body = slimeObject.Get();
  if (!body) throw std::runtime_error("MakeSlimes: slimeObject is not set");
  auto* renderer = body->GetComponent<engine::MeshRenderer>();
  if (!renderer) throw std::runtime_error(fmt::format("MakeSlimes: the slime '{}' has no MeshRenderer", body->name));
  if (look->material >= static_cast<int>(slimeMaterials.size()) || !slimeMaterials[look->material])
    throw std::out_of_range(fmt::format("MakeSlimes: slimeMaterials has no material {}", look->material));

  deformer->springForce = look->springForce;
  deformer->dampingDown = look->dampingDown;
  deformer->dampingUp = look->dampingUp;
  input->force = look->force;

  auto& materials = renderer->materials();
  if (materials.size() < 2)
    throw std::out_of_range(fmt::format("MakeSlimes: the slime '{}' has {} material(s), needs 2", body->name,
                                        materials.size()));
  // A copy goes in, so tiling the body never changes the scene's material list.
  materials[1] = slimeMaterials[look->material]->Clone();
  // Set on the copy in the slot, as is the finish below, so the entry in `slimeMaterials` keeps
  // its own tiling for the next pick.
  materials[1]->mainTextureScale = look->textureScale;
  // The kind's finish too, so the slime takes the light in the workshop as it will in play.
  ApplyKindFinish(type, *materials[1]);
}

void MakeSlimes::AssignSlimeType(int type) {
  // An index with no kind returns before the record is needed and leaves its `slimeType` as it
  // was.
  const auto kind = body::KindOfBaseIndex(type);
  if (!kind) return;
  if (!slime) throw std::runtime_error("MakeSlimes: no slime record is being made");
  slime->slimeType = *kind;
}

const engine::OperationTable& MakeSlimes::Operations() const {
  // Built once, on the first call, and shared by every instance. ApplySlimesTypeFactors goes in
  // through a wrapper that takes an int and casts it to SlimeType.
  static const engine::OperationTable table{
      {"ClickOnSlime", &MakeSlimes::ClickOnSlime},
      {"ClickOnColor", &MakeSlimes::ClickOnColor},
      {"ClickOnDecoration", &MakeSlimes::ClickOnDecoration},
      {"ClickOnEnterName", &MakeSlimes::ClickOnEnterName},
      {"ClickOnSkipButton", &MakeSlimes::ClickOnSkipButton},
      {"ClickOnPlayButton", &MakeSlimes::ClickOnPlayButton},
      {"ClickOnHomeButton", &MakeSlimes::ClickOnHomeButton},
      {"ClickOnCloseButton", &MakeSlimes::ClickOnCloseButton},
      {"ClickOnCloseNo", &MakeSlimes::ClickOnCloseNo},
      {"ClickOnCloseYes", &MakeSlimes::ClickOnCloseYes},
      {"ApplySlimesTypeFactors", &MakeSlimes::ApplySlimesTypeFactorsOp},
      {"AssignSlimeType", &MakeSlimes::AssignSlimeType},
  };
  return table;
}

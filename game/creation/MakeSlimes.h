#pragma once
// The workshop in which a new slime is made in four steps: a base kind, a colour, a
// decoration and a name. Each of the first three is chosen with a button and then worked into
// the slime by dragging on it while the drag timer fills; the finished slime is appended to
// the slime file, selected, and can be played at once.
//
// The timer fills only in frames in which the slime's drag hook saw the pointer move
// (`mouseMoving`). The engine runs pointer hooks before the frame steps, so a moving frame
// counts in that same frame; the scene puts the touch input before this component, so the
// release frame (which clears the flag) never counts.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "game/body/SlimePointer.h"
#include "game/data/UserSlimeData.h"

class MeshDeformer;
class MeshDeformerInput;

class MakeSlimes : public engine::Component {
 public:
  // The name a slime gets when none is given: an empty name, or the skip button with no names.
  static constexpr const char* kUnnamedSlime = "User Slime";

  // Holds the drag timer's bar; shown during each timed phase.
  engine::Ref<engine::GameObject> timerPanel;
  // One button per base kind; shown by the scene when it opens, only hidden here.
  engine::Ref<engine::GameObject> slimePanel;
  engine::Ref<engine::GameObject> colorPanel;
  // Decoration buttons, one of them for no decoration.
  engine::Ref<engine::GameObject> decorationPanel;
  engine::Ref<engine::GameObject> namePanel;
  // The last panel: play with the slime, or go home.
  engine::Ref<engine::GameObject> playWithSlimePanel;
  // The slime in the bowl: material 0 is the decoration layer, material 1 the body.
  engine::Ref<engine::GameObject> slimeObject;
  // Body picture of each base index.
  std::vector<std::shared_ptr<engine::Texture2D>> slimeTextures;
  // Body materials by the kind look's material number (0 to 3 used).
  std::vector<std::shared_ptr<engine::Material>> slimeMaterials;
  // Decoration k (k >= 1) is element k - 1.
  std::vector<std::shared_ptr<engine::Texture2D>> decorationTextures;
  // The slime's touch input; the kind look sets its push strength.
  engine::Ref<MeshDeformerInput> meshDeformerInput;
  // The deformer on slimeObject, looked up when the scene starts.
  engine::Ref<MeshDeformer> meshDeformer;
  // Its size (0 to 1) shows the drag timer's fill.
  engine::Ref<engine::Scrollbar> timeScrollBar;
  // Asks whether to leave the workshop.
  engine::Ref<engine::GameObject> ClosePanel;
  // Full value of the drag timer; 10 at the start of every timed phase.
  float timeToDrag = 10.0f;
  // Timer units gained per second of moving drag (a scene value).
  float timerSpeed = 1.0f;
  // Names the skip button draws from (a scene value).
  std::vector<std::string> slimeNames;
  // The record being made; a fresh one when the scene starts.
  std::shared_ptr<UserSlimeData> slime;
  // The drag timer: 1 at the start of every timed phase, 0 after one ends.
  float dragingTime = 1.0f;
  // True while a timed phase runs.
  bool timechecking = false;
  // 0 base, 1 colour, 2 decoration, 3 name.
  int curStep = 0;
  // Uniform scale of the slime while it grows in step 0.
  float curScale = 1.5f;
  // Step 1: the body colour being worked in. Step 2: the decoration layer's colour.
  glm::vec4 targetColor{1.0f};
  // True in a frame in which the pointer drags across the slime and moved; the drag timer
  // fills only while it is set.
  static inline bool& mouseMoving = SlimePointer::moving;

  // Step 0: the base picked (0 to 7).
  void ClickOnSlime(int index);
  // Step 1: a colour code without "#".
  void ClickOnColor(const std::string& colorCode);
  // Step 2: 0 for no decoration (straight on to the name), k for decoration k.
  void ClickOnDecoration(int index);
  // Step 3: the slime takes the object name of `txtName` (not the text it shows) and is saved.
  void ClickOnEnterName(engine::GameObject* txtName);
  // Step 3: a name drawn from slimeNames (each equally likely), or "User Slime" without names.
  void ClickOnSkipButton();
  void ClickOnPlayButton();
  void ClickOnHomeButton();
  void ClickOnCloseButton();
  void ClickOnCloseNo();
  void ClickOnCloseYes();

  // The workshop's kind look: springs, push strength, body material and its tiling. Kinds the
  // workshop never makes (Magical, Depth, Flare, Glitter, or no kind) change nothing. It needs
  // the scene content above and throws when a piece is missing.
  void ApplySlimesTypeFactors(SlimeType type);
  // The kind of the base index the player picked (0 to 7); any other index keeps the kind.
  void AssignSlimeType(int type);

  // The step's effect for the timer's current fill.
  void CurStepWork();
  // Shows the panel of the step just reached.
  void NextStep();

  // Scene start: a fresh record, the moving flag cleared, the slime file's path, the
  // deformer, and state 2 to the host.
  void Start() override;
  // The drag timer, and the back key (Escape) asking whether to leave.
  void Update() override;
  const engine::OperationTable& Operations() const override;

  // Makes the skip button's draw repeatable (tests and scripted runs).
  void SeedNameDraw(std::uint32_t seed) { nameDraw_.seed(seed); }
  bool saved() const { return saved_; }

 private:
  // Appends the slime to the slime file's list and selects it; once per slime.
  void SaveSlimes();
  void StartTimedPhase();
  engine::Material& SlimeLayer(int element);
  void ApplySlimesTypeFactorsOp(int type) { ApplySlimesTypeFactors(static_cast<SlimeType>(type)); }

  std::mt19937 nameDraw_{std::random_device{}()};
  bool saved_ = false;
};

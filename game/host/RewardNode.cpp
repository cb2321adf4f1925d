#include "game/host/RewardNode.h"

#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/input/TextInput.h"
#include "game/host/Constant.h"

void RewardNode::RewardSuccess() {
  engine::Log::Message("RewardSuccess");
  Constant* bridge = Constant::instance.Get();
  if (!bridge) {
    engine::Log::Warning("RewardSuccess arrived while no host bridge is registered; nothing is paid");
    return;
  }
  // Hold the event: a listener that asks for the next video must not free it under us.
  if (auto event = bridge->rewardEvent) event->Invoke();
}

void RewardNode::Start() { gameObject().DontDestroyOnLoad(); }

void RewardNode::Update() {
  // While a text field has focus, Delete edits the text there and erases nothing else.
  if (engine::Input::GetKeyDown(engine::Key::Delete) && !engine::TextInput::active()) engine::PlayerPrefs::DeleteAll();
}

const engine::OperationTable& RewardNode::Operations() const {
  static const engine::OperationTable table{
      {"RewardSuccess", &RewardNode::RewardSuccess},
  };
  return table;
}

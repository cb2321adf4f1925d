#pragma once
// A channel button: each button has a role; when its scene starts it shows itself only if
// the channel wants that role, and its clicks forward to the host bridge, switch the
// language or ask for a rewarded video.

#include "engine/core/Component.h"

// Button roles, stored in scenes as these numbers.
enum class BTN : int {
  REWARD = 0,
  MOREGAME = 2,
  YINSI = 3,
  KEFU = 4,
  EXIT = 5,
  AGE = 6,
  LANG = 7,
};

// The sprite resource of an age-rating badge: "My/Textrues/" followed by the rating.
inline constexpr const char* kAgeSpritePrefix = "My/Textrues/";

class ButtonMgr : public engine::Component {
 public:
  BTN name = BTN::EXIT;

  void exit();
  void clickYS();
  void more();
  void changeLang();
  // 300 coins: at once in the "hwedu" channel, otherwise through a rewarded video.
  void clickReward();

  void Start() override;
  const engine::OperationTable& Operations() const override;

 private:
  void ShowAgeBadge();
};

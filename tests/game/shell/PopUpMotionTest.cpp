// Motion the player sees on menus: a payment's rising "+N" and a pop-up's entrance.
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "game/data/Coins.h"
#include "game/play/CoinGainPopup.h"
#include "game/shell/PopUpEntrance.h"

// Drives the coin label and the pop-up entrance frame by frame and reads position, text and alpha
// back from the components. Saved preferences are wiped before and after each test, so the coins
// one test adds never reach the next.
class PopUpMotionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    canvas = scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
  }
  void TearDown() override {
    engine::PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }
  engine::GameObject* canvas = nullptr;
};

TEST_F(PopUpMotionTest, EachPaymentRisesAsItsAmountAndIsGoneAfterwards) {
  AddCoins(40);  // what the player had before the scene: not shown
  engine::GameObject* pill = canvas->CreateChild("Coins");
  pill->AddComponent<engine::RectTransform>();
  pill->AddComponent<CoinGainPopup>();
  Frames(2);
  EXPECT_EQ(pill->Find("Coin Gain"), nullptr);
  // The label carries the payment, not the total: 40 coins plus 5 must read "+5", not "+45".
  AddCoins(5);
  Frames(1);
  engine::GameObject* label = pill->Find("Coin Gain");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "+5");
  const float startY = label->GetComponent<engine::RectTransform>()->anchoredPosition.y;
  Frames(20);
  EXPECT_GT(label->GetComponent<engine::RectTransform>()->anchoredPosition.y, startY);
  EXPECT_LT(label->GetComponent<engine::Text>()->color.a, 1.0f);
  // The label may be destroyed during these frames, so it is looked up again by name instead of
  // through the old pointer.
  Frames(40);
  EXPECT_EQ(pill->Find("Coin Gain"), nullptr);
  AddCoins(-5);  // spending shows nothing
  Frames(1);
  EXPECT_EQ(pill->Find("Coin Gain"), nullptr);
}

TEST_F(PopUpMotionTest, AnInterruptedEntranceStartsAgainFromThePopUpsOwnPlaceAndAlpha) {
  engine::GameObject* card = canvas->CreateChild("Card");
  // Hidden before the entrance is added, so that the entrance first runs with the card's own
  // position and alpha already set.
  card->SetActive(false);
  card->AddComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -40.0f};
  auto* image = card->AddComponent<engine::Image>();
  image->color.a = 0.9f;
  card->AddComponent<PopUpEntrance>();
  card->SetActive(true);
  // No frame has run yet: activation itself moves the card 160 down, from -40 to -200.
  EXPECT_EQ(card->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(0.0f, -200.0f));
  Frames(5);  // half-way in, hidden, shown again
  card->SetActive(false);
  card->SetActive(true);
  engine::Time::SetTimeScale(0.0f);  // a paused game still shows its pop-ups arriving
  Frames(30);
  // Had the second showing taken the half-way state as the resting place, the card would stop
  // below -40 and fainter than 0.9.
  EXPECT_EQ(card->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(0.0f, -40.0f));
  EXPECT_FLOAT_EQ(image->color.a, 0.9f);
}

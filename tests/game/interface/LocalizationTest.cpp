// The string table: its format, the language by "lang", the labels and the two toggles.

#include "../host/HostFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/host/ButtonMgr.h"
#include "game/shell/LanguageChange.h"
#include "game/interface/LocalizationImage.h"
#include "game/interface/LocalizationText.h"
#include "game/shell/USE.h"

class LocalizationTest : public HostTest {
 protected:
  void UseTable(const std::string& text) { engine::Resources::RegisterText("lang", text); }
  LocalizationManager& Table() { return *LocalizationManager::GetInstance(); }
};

TEST_F(LocalizationTest, ALookupFollowsLangAtTheNextAccess) {
  UseTable("a=甲=A");
  engine::PlayerPrefs::SetString("lang", "zh");
  EXPECT_EQ(Table().GetValue("a"), "甲");
  engine::PlayerPrefs::SetString("lang", "en");
  EXPECT_EQ(Table().GetValue("a"), "A");
  engine::PlayerPrefs::SetString("lang", "fr");  // anything but "zh" reads English
  EXPECT_EQ(Table().GetValue("a"), "A");
  EXPECT_EQ(Table().GetValue("b"), std::nullopt);
  EXPECT_EQ(Table().GetValue("A"), std::nullopt);  // keys are case-sensitive
}

TEST_F(LocalizationTest, FieldsAreTakenAsTheyStand) {
  LocalizationManager table;
  std::string error;
  ASSERT_TRUE(table.Parse("a=甲=A\r\nb = 乙 =B=ignored\r\nc=丙=C", &error)) << error;
  EXPECT_EQ(table.dic1.at("a"), "甲");
  EXPECT_EQ(table.dic2.at("a"), "A\r");  // CR LF: the carriage return stays with the last field
  EXPECT_EQ(table.dic1.at("b "), " 乙 ");
  EXPECT_EQ(table.dic2.at("b "), "B");  // a fourth field is ignored
  EXPECT_EQ(table.dic2.at("c"), "C");
  EXPECT_EQ(table.dic1.size(), 3u);
}

TEST_F(LocalizationTest, ABrokenTableIsRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"a=甲=A\nb=乙", "line 2 has fewer than three"},
      {"a=甲=A\n", "line 2 is empty"},
      {"", "line 1 is empty"},
      {"a=甲=A\nb=乙=B\na=丙=C", "line 3 repeats the key \"a\" of line 1"},
      {"justtext", "line 1 has fewer than three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LocalizationManager table;
    std::string error;
    EXPECT_FALSE(table.Parse(c.text, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_TRUE(table.dic1.empty());
  }
}

TEST_F(LocalizationTest, ARefusedOrMissingResourceGivesNoTextAndIsLoggedOnce) {
  // Put back at the end, so later tests of this process find the game's texts again.
  const std::string assetFolder = engine::Resources::assetFolder();
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "broken");
    Fresh();
    if (missing) {
      engine::Resources::SetAssetFolder("/nonexistent-gloopery-assets");
      engine::Resources::UnregisterText("lang");
    } else {
      UseTable("a=甲=A\na=乙=B");
    }
    auto* label = scene().CreateObject("Label")->AddComponent<engine::Text>();
    label->text = "old";
    label->gameObject().AddComponent<LocalizationText>()->key = "a";
    Frames(3);
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
    engine::Resources::Reset();
  }
  engine::Resources::SetAssetFolder(assetFolder);
}

TEST_F(LocalizationTest, TheFirstAccessTakesTheLanguageFromTheBridgeWhenLangIsAbsent) {
  for (const char* language : {"en", "zh", ""}) {
    SCOPED_TRACE(language);
    Fresh();
    UseTable("a=甲=A");
    bridge->Language = language;
    LocalizationManager* table = LocalizationManager::GetInstance();
    std::string expected = std::string(language) == "en" ? "en" : "zh";
    EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), expected);
    EXPECT_EQ(table->language, expected);
  }
  // Deleted since: the empty language, which reads English.
  engine::PlayerPrefs::DeleteKey("lang");
  EXPECT_EQ(LocalizationManager::GetInstance()->language, "");
  EXPECT_EQ(LocalizationManager::GetInstance()->GetValue("a"), "A");
}

TEST_F(LocalizationTest, BothTogglesWithLangAbsent) {
  UseTable("a=甲=A");
  // The language button reads an absent "lang" as "zh": it switches to English.
  auto* caption = scene().CreateObject("Caption")->AddComponent<engine::Text>();
  auto* button = scene().CreateObject("LanguageButton")->AddComponent<LanguageChange>();
  button->Language = caption;
  bridge->Language = "zh";
  Frames(1);
  EXPECT_EQ(caption->text, "中文");
  button->ChangeLanguage();
  EXPECT_EQ(caption->text, "English");
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), "en");
  EXPECT_EQ(bridge->Language, "en");
  button->ChangeLanguage();
  EXPECT_EQ(caption->text, "中文");
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), "zh");

  // The channel's language button reads an absent "lang" as not "zh": it switches to Chinese.
  engine::PlayerPrefs::DeleteKey("lang");
  bridge->Language = "en";
  auto* channelButton = scene().CreateObject("ChannelLanguage")->AddComponent<ButtonMgr>();
  channelButton->changeLang();
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), "zh");
  EXPECT_EQ(LocalizationManager::GetInstance()->language, "zh");
  channelButton->changeLang();
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), "en");
  channelButton->changeLang();
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), "zh");
  EXPECT_EQ(bridge->Language, "en");  // the channel button leaves the bridge's language alone
}

TEST_F(LocalizationTest, TheLanguageButtonStartsNamingTheBridgesLanguage) {
  UseTable("a=甲=A");
  const std::pair<const char*, const char*> cases[] = {{"zh", "中文"}, {"en", "English"}, {"fr", "English"}};
  for (const auto& [language, caption] : cases) {
    SCOPED_TRACE(language);
    bridge->Language = language;
    auto* text = scene().CreateObject("Caption")->AddComponent<engine::Text>();
    scene().CreateObject("LanguageButton")->AddComponent<LanguageChange>()->Language = text;
    Frames(1);
    EXPECT_EQ(text->text, caption);
  }
}

TEST_F(LocalizationTest, LabelsAndImagesFollowLangWhileCaptionsFollowTheBridge) {
  UseTable("title=标题=Title");
  engine::PlayerPrefs::SetString("lang", "zh");
  bridge->Language = "zh";
  engine::GameObject* labelObject = scene().CreateObject("Label");
  auto* label = labelObject->AddComponent<engine::Text>();
  labelObject->AddComponent<LocalizationText>()->key = "title";
  auto zh = std::make_shared<engine::Sprite>();
  auto en = std::make_shared<engine::Sprite>();
  engine::GameObject* imageObject = scene().CreateObject("Image");
  auto* image = imageObject->AddComponent<engine::Image>();
  auto* localized = imageObject->AddComponent<LocalizationImage>();
  localized->zh = zh;
  localized->en = en;
  // A card with the two "use" captions at child 0 of child 1 of children 1 and 2.
  engine::GameObject* card = scene().CreateObject("Card");
  std::vector<engine::Text*> uses;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* part = card->CreateChild("Part" + std::to_string(i));
    part->CreateChild("Front");
    uses.push_back(part->CreateChild("Back")->CreateChild("Caption")->AddComponent<engine::Text>());
  }
  card->AddComponent<USE>();
  Frames(1);
  EXPECT_EQ(label->text, "标题");
  EXPECT_EQ(image->sprite, zh);
  EXPECT_EQ(uses[1]->text, "使用");
  EXPECT_EQ(uses[2]->text, "使用");
  EXPECT_EQ(uses[0]->text, "");

  auto* channelButton = scene().CreateObject("ChannelLanguage")->AddComponent<ButtonMgr>();
  channelButton->changeLang();
  Frames(1);
  EXPECT_EQ(label->text, "Title");
  EXPECT_EQ(image->sprite, en);
  EXPECT_EQ(uses[1]->text, "使用");  // still the bridge's Chinese

  engine::PlayerPrefs::SetString("lang", "fr");
  Frames(1);
  EXPECT_EQ(image->sprite, en);  // neither language: the image stays as it was
  engine::PlayerPrefs::SetString("lang", "zh");
  Frames(1);
  engine::PlayerPrefs::SetString("lang", "fr");
  Frames(1);
  EXPECT_EQ(image->sprite, zh);
  bridge->Language = "en";
  Frames(1);
  EXPECT_EQ(uses[2]->text, "USE");
}

TEST(LocalizationResource, TheShippedTableFollowsTheFormatAndHasBothLanguages) {
  std::ifstream file(std::string(GLOOPERY_SOURCE_DIR) + "/assets/lang.txt", std::ios::binary);
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  std::string content = text.str();
  EXPECT_EQ(content.find('\r'), std::string::npos);
  LocalizationManager table;
  std::string error;
  ASSERT_TRUE(table.Parse(content, &error)) << error;
  // A text with an "=" of its own would lose its end as an ignored fourth field, and a blank
  // at either end of a key is part of it, so no label would find it.
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '='), 2) << line;
    const std::string key = line.substr(0, line.find('='));
    EXPECT_TRUE(!key.empty() && key.front() != ' ' && key.back() != ' ') << line;
  }
  for (const auto& [key, chinese] : table.dic1) {
    EXPECT_FALSE(chinese.empty()) << key;
    EXPECT_FALSE(table.dic2.at(key).empty()) << key;
  }
  for (const char* key : {"btn_reward", "btn_privacy", "btn_exit", "health_title", "health_line4", "age_adult"})
    EXPECT_TRUE(table.dic1.count(key)) << key;
  EXPECT_EQ(table.dic2.at("share_open"), "Open picture");
  EXPECT_EQ(table.dic2.at("catalogue_created"), "Created Slimes");
}

// A panel shown in the middle of a frame is drawn at its end: its labels must already hold
// their texts then, not only once they start in the next frame.
TEST_F(LocalizationTest, ALabelHasItsTextTheMomentItsPanelIsShown) {
  UseTable("title=标题=Title");
  engine::PlayerPrefs::SetString("lang", "en");
  engine::GameObject* panel = scene().CreateObject("Panel");
  panel->SetActive(false);
  engine::GameObject* labelObject = panel->CreateChild("Label");
  auto* label = labelObject->AddComponent<engine::Text>();
  labelObject->AddComponent<LocalizationText>()->key = "title";
  Frames(1);
  panel->SetActive(true);
  EXPECT_EQ(label->text, "Title");
}

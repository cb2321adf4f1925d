#pragma once
// A small catalogue on the null backend: a list object carrying SelectionScrollView, its
// content holding a pool of headers and a pool of rows (two bowls each, with a slime and a
// decoration image), named 2x2 pictures, ready-made groups, and the slime file in a fresh
// temporary data folder. "Scene" is in the build list, so a bowl tap can load it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/EngineFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/catalogue/SlimesRow.h"
#include "game/catalogue/TitleRow.h"
#include "game/catalogue/bowlOfSlime.h"
#include "game/data/SaveData.h"
#include "game/shell/mainMenuScript.h"
#include "support/TempFolder.h"

class CatalogueTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = temp_.path();
    engine::Application::SetPersistentDataPath(folder);
    engine::SceneManager::AddToBuildList("Scene", [](engine::Scene& s) { s.CreateObject("Play"); });
    mainMenuScript::dataLoaded = false;
  }
  void TearDown() override {
    engine::PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }

  // The list, inactive until Show(); rows and headers as the pools give them.
  void Build(int headers = 6, int rows = 10) {
    list = scene().CreateObject("Slime List");
    list->SetActive(false);  // the list is first shown by the test
    content = list->CreateChild("Content");
    view = list->AddComponent<SelectionScrollView>();
    for (int i = 0; i < headers; ++i) {
      engine::GameObject* header = content->CreateChild("Header " + std::to_string(i));
      auto* title = header->CreateChild("Title")->AddComponent<engine::Text>();
      header->AddComponent<TitleRow>()->headerTitle = title;
      header->SetActive(false);
      view->rowHeader.emplace_back(header);
    }
    for (int i = 0; i < rows; ++i) {
      engine::GameObject* row = content->CreateChild("Row " + std::to_string(i));
      auto* slimes = row->AddComponent<SlimesRow>();
      slimes->slimeObj1 = Bowl(*row, "Left");
      slimes->slimeObj2 = Bowl(*row, "Right");
      row->SetActive(false);
      view->rowSlime.emplace_back(row);
    }
    for (int i = 0; i < 8; ++i) view->userCreatedSlimeTextures.push_back(Picture("user " + std::to_string(i)));
    for (int i = 0; i < 6; ++i) view->preDefineSlimeTextures.push_back(Picture("ready " + std::to_string(i)));
    for (int i = 0; i < 6; ++i) view->decorationTextures.push_back(Picture("decoration " + std::to_string(i)));
  }

  static bowlOfSlime* Bowl(engine::GameObject& row, const std::string& name) {
    engine::GameObject* object = row.CreateChild(name);
    auto* bowl = object->AddComponent<bowlOfSlime>();
    engine::GameObject* slime = object->CreateChild("Slime");
    slime->AddComponent<engine::RectTransform>();
    bowl->slimeImage = slime->AddComponent<engine::Image>();
    engine::GameObject* decoration = object->CreateChild("Decoration");
    decoration->AddComponent<engine::RectTransform>();
    bowl->decorationImage = decoration->AddComponent<engine::Image>();
    return bowl;
  }

  static SlimeCategory Category(SlimeType kind, std::vector<std::pair<int, int>> idAndDecoration) {
    SlimeCategory category;
    category.slimeType = kind;
    category.slimes.emplace();
    for (auto [id, decoration] : idAndDecoration) {
      auto record = std::make_shared<UserSlimeData>();
      record->Id = id;
      record->slimeName = "ready " + std::to_string(id);
      record->colorCode = "FFFFFFFF";
      record->decorationItem = decoration;
      record->userCreated = false;
      category.slimes->push_back(record);
    }
    return category;
  }

  static std::string Record(const std::string& name, int kind, int decoration, const std::string& color = "5E9BFFFF") {
    std::ostringstream out;
    out << R"({"Id":0,"slimeName":")" << name << R"(","colorCode":")" << color << R"(","slimeType":)" << kind
        << R"(,"slimeTexture":0,"decorationItem":)" << decoration
        << R"(,"userCreated":true,"price":1000,"isLocked":false})";
    return out.str();
  }
  // A slime file whose list holds these records and whose selected slime is the first.
  void WriteSlimes(const std::vector<std::string>& records) {
    std::string joined;
    for (const auto& r : records) joined += (joined.empty() ? "" : ",") + r;
    WriteSlimeFile(R"({"UserCreatedSlimes":[)" + joined + R"(],"SelectedSlime":)" +
                   (records.empty() ? Record("none", 0, 0) : records.front()) + "}");
  }
  void WriteSlimeFile(const std::string& text) { std::ofstream(folder + "/CharacterData.txt") << text; }
  std::string SlimeFileText() const {
    std::ifstream in(folder + "/CharacterData.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Shows the list and runs the frames up to and including the build.
  void ShowAndBuild() {
    list->SetActive(true);
    Frames(30);
  }

  static std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
    return std::make_shared<engine::Texture2D>(2, 2, name);
  }
  static std::string PictureOf(const engine::Image* image) {
    return image && image->sprite && image->sprite->texture ? image->sprite->texture->name : "(none)";
  }

  // The active entries of the list in order: "H:<title>" for a header, "R:<left>|<right>" for
  // a row ("-" for a hidden bowl, "(empty)" for a shown bowl without a record).
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& child : content->children()) {
      if (!child->activeSelf()) continue;
      if (auto* header = child->GetComponent<TitleRow>()) {
        out.push_back("H:" + header->headerTitle.Get()->text);
      } else if (auto* row = child->GetComponent<SlimesRow>()) {
        auto name = [](bowlOfSlime* b) {
          if (!b->gameObject().activeSelf()) return std::string("-");
          return b->slimeObj ? b->slimeObj->slimeName : std::string("(empty)");
        };
        out.push_back("R:" + name(row->slimeObj1.Get()) + "|" + name(row->slimeObj2.Get()));
      }
    }
    return out;
  }

  int Reports(const std::string& operation) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error && e.text.rfind(operation + ": ", 0) == 0;
    }));
  }
  bool Logged(const std::string& text) const {
    return std::any_of(log.begin(), log.end(), [&](const engine::LogEntry& e) { return e.text == text; });
  }

  // Removed with everything in it when the test ends, also when it fails.
  TempFolder temp_{"gloopery-catalogue-"};
  std::string folder;
  engine::GameObject* list = nullptr;
  engine::GameObject* content = nullptr;
  SelectionScrollView* view = nullptr;
};

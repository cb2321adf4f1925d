// Resources by name and the app's facts: data folder, web addresses, device report values.
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Platform.h"

#include "EngineFixture.h"
#include "support/TempFolder.h"

namespace {

// Both the asset folder and the registered texts are static state that outlives a test, so the
// fixture puts them back afterwards. Without that, a folder that goes away with its test would
// stay set for the tests that run next.
class AppFactsTest : public EngineTest {
 protected:
  void TearDown() override {
    engine::Resources::SetAssetFolder(folderBefore_);
    engine::Resources::Reset();
    EngineTest::TearDown();
  }
  // Initialised when the fixture is constructed, before any test body runs, so it holds the folder
  // as it was before the test changed it.
  std::string folderBefore_ = engine::Resources::assetFolder();
};

TEST_F(AppFactsTest, TextResourcesComeFromRegistrationsOrTheAssetFolderAndNeverFromOutsideIt) {
  const TempFolder temp;
  const std::string folder = temp / "assets_test";
  std::filesystem::create_directories(folder + "/tables");
  std::ofstream(folder + "/tables/words.txt") << "a=b";
  // This file really exists one level above the asset folder. "../outside" and
  // "tables/../../outside" both lead to it, so an empty result below means the name was refused
  // and not merely that nothing was found.
  std::ofstream(temp / "outside.txt") << "secret";
  engine::Resources::SetAssetFolder(folder);
  EXPECT_EQ(engine::Resources::LoadText("tables/words"), "a=b");
  EXPECT_FALSE(engine::Resources::LoadText("missing"));
  // "tables//words" would reach the existing words.txt on an ordinary file system, yet it is
  // refused for its empty part.
  for (const char* sneaky : {"../outside", "/etc/passwd", "tables/../../outside", "", "tables//words"})
    EXPECT_FALSE(engine::Resources::LoadText(sneaky)) << sneaky;
  // The file of the same name still holds "a=b", so this shows that a registration wins over the
  // folder.
  engine::Resources::RegisterText("tables/words", "registered");
  EXPECT_EQ(engine::Resources::LoadText("tables/words"), "registered");
  EXPECT_EQ(engine::Resources::LoadSprite("none"), nullptr);
}

TEST_F(AppFactsTest, WebAddressesGoToTheOpenerAsOneArgumentAndOthersAreRefused) {
  std::vector<std::string> opened;
  // Records the address and launches nothing. It reports success, which is what lets the first
  // OpenURL return true.
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(engine::Application::OpenURL("https://example.org/a b;rm -rf ~"));
  EXPECT_FALSE(engine::Application::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(engine::Application::OpenURL("--help"));
  // It begins like an accepted address, so the line break alone gets it refused.
  EXPECT_FALSE(engine::Application::OpenURL("https://example.org/\nX"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b;rm -rf ~"}));
  // One warning for each of the three refusals and none for the address that was opened.
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 3);
}

TEST_F(AppFactsTest, DataFolderIsCreatedOnFirstUseAndTheDesktopsDeviceFactsAreFilled) {
  engine::InstallDesktopPlatform();
  const TempFolder temp;
  // Two levels that do not exist yet, so the parent has to be created as well.
  const std::string folder = temp / "data_folder_test/deeper";
  engine::Application::SetPersistentDataPath(folder);
  EXPECT_EQ(engine::Application::persistentDataPath(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(engine::SystemInfo::operatingSystem().empty());
  EXPECT_GT(engine::SystemInfo::processorCount(), 0);
  EXPECT_GT(engine::SystemInfo::systemMemorySize(), 0);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), engine::SystemInfo::deviceUniqueIdentifier());
}

}  // namespace

namespace {

TEST(SystemLanguage, TheFirstLocaleVariableSetNamesTheLanguage) {
  struct Case {
    const char *all, *messages, *lang;
    const char* language;
  };
  // Null means the variable is not set. The result is the part before "_", "." or "@" in lower
  // case, so "EN_us" gives "en"; "C", "POSIX" and a path name no language.
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, "zh_CN.UTF-8", "zh"},
      {nullptr, nullptr, "zh_TW.Big5", "zh"},
      {nullptr, nullptr, "de_DE@euro", "de"},
      {nullptr, nullptr, "fil_PH", "fil"},
      {nullptr, nullptr, "C", ""},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "/usr/share/x", ""},
      {"C", nullptr, "en_US.UTF-8", ""},              // LC_ALL decides over everything
      {"", "en_GB.UTF-8", "zh_CN.UTF-8", "en"},       // an empty one counts as unset
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh"},  // the messages' locale before LANG
      {"EN_us", "zh_CN.UTF-8", nullptr, "en"},
  };
  for (const Case& c : cases) {
    // An unset variable shows as "-" and an empty one as nothing, so the two can be told apart in
    // a failure.
    SCOPED_TRACE(testing::Message() << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                                    << (c.lang ? c.lang : "-"));
    EXPECT_EQ(engine::LanguageOfLocale(c.all, c.messages, c.lang), c.language);
  }
}

}  // namespace

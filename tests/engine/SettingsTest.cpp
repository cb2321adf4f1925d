// The settings file: defaults, values, a broken file named with its line, secrets.
#include <cstdlib>
#include <fstream>

#include "engine/Settings.h"

#include "EngineFixture.h"
#include "support/TempFolder.h"

namespace {

class SettingsTest : public EngineTest {
 protected:
  void TearDown() override {
    engine::Settings::Clear();
    EngineTest::TearDown();
  }
};

TEST_F(SettingsTest, ValuesAreReadByDottedKeyWithDefaults) {
  ASSERT_TRUE(engine::Settings::LoadText(R"(
[mail]
host = "smtp.example.org"
port = 2525
starttls = true
[links]
store = "https://example.org/store"
)",
                                         "inline.toml"));
  EXPECT_EQ(engine::Settings::GetString("mail.host"), "smtp.example.org");
  EXPECT_EQ(engine::Settings::GetInt("mail.port", 587), 2525);
  EXPECT_TRUE(engine::Settings::GetBool("mail.starttls"));
  EXPECT_EQ(engine::Settings::GetInt("mail.missing", 587), 587);
  EXPECT_EQ(engine::Settings::GetInt("mail.host", 9), 9);  // not a number: the default
  engine::Settings::Set("mail.port", "465");
  EXPECT_EQ(engine::Settings::GetInt("mail.port"), 465);
}

TEST_F(SettingsTest, ABrokenFileNamesTheFileAndLineAndKeepsTheDefaults) {
  const TempFolder folder;
  const std::string path = folder / "broken_settings.toml";
  std::ofstream(path) << "[mail]\nhost = \"ok\"\nport = = 3\n";
  EXPECT_FALSE(engine::Settings::Load(path));
  ASSERT_EQ(CountLevel(engine::LogLevel::Error), 1);
  EXPECT_NE(log.back().text.find(path), std::string::npos);
  EXPECT_NE(log.back().text.find("line 3"), std::string::npos);
  EXPECT_EQ(engine::Settings::GetString("mail.host", "default"), "default");
}

TEST_F(SettingsTest, NoFileMeansTheDefaultsWithoutComplaint) {
  const TempFolder folder;
  EXPECT_TRUE(engine::Settings::Load(folder / "no_such_settings.toml"));
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(SettingsTest, SecretsComeFromTheEnvironmentFirst) {
  engine::Settings::LoadText("[mail]\npassword = \"from-file\"\n", "inline.toml");
  EXPECT_EQ(engine::Settings::GetSecret("mail.password", "GLOOPERY_TEST_SECRET"), "from-file");
  setenv("GLOOPERY_TEST_SECRET", "from-env", 1);
  EXPECT_EQ(engine::Settings::GetSecret("mail.password", "GLOOPERY_TEST_SECRET"), "from-env");
  unsetenv("GLOOPERY_TEST_SECRET");
}

}  // namespace

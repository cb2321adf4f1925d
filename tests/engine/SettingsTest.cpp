// The settings file: defaults, values, a broken file named with its line, files refused
// before parsing, values of the wrong type named, secrets.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/store/Settings.h"

#include "EngineFixture.h"
#include "support/TempFolder.h"

namespace {

// Settings text, given inline or written to a temporary folder, goes into engine::Settings, and
// the tests read it back through typed getters that take a default. The store is reached through
// static calls, so what one test loads would still be there for the next one in the same process.
// The fixture's log is the second thing checked: tests count its entries of one level and read the
// text of the newest.
class SettingsTest : public EngineTest {
 protected:
  // Clearing here keeps a value such as mail.port = 2525 from answering a later test that expects
  // its default.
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
  // Set takes text and GetInt converts it, so "465" reads back as 465 in place of the loaded 2525.
  engine::Settings::Set("mail.port", "465");
  EXPECT_EQ(engine::Settings::GetInt("mail.port"), 465);
}

TEST_F(SettingsTest, ABrokenFileNamesTheFileAndLineAndKeepsTheDefaults) {
  const TempFolder folder;
  const std::string path = folder / "broken_settings.toml";
  std::ofstream(path) << "[mail]\nhost = \"ok\"\nport = = 3\n";
  EXPECT_FALSE(engine::Settings::Load(path));
  // An ASSERT, since log.back() on an empty log would be undefined.
  ASSERT_EQ(CountLevel(engine::LogLevel::Error), 1);
  EXPECT_NE(log.back().text.find(path), std::string::npos);
  EXPECT_NE(log.back().text.find("line 3"), std::string::npos);
  // The host line is valid and comes before the fault, yet the default is returned: a file that
  // fails to parse contributes nothing.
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
  // The last argument lets setenv overwrite an existing value. The check above needs the variable
  // unset, and the unsetenv below keeps it from reaching later tests.
  setenv("GLOOPERY_TEST_SECRET", "from-env", 1);
  EXPECT_EQ(engine::Settings::GetSecret("mail.password", "GLOOPERY_TEST_SECRET"), "from-env");
  unsetenv("GLOOPERY_TEST_SECRET");
}

// Puts the separator before each part but the first, so Repeated("a", 3, ".") gives "a.a.a"; zero
// times gives an empty string.
std::string Repeated(const std::string& part, int times, const std::string& between = "") {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? between : "") + part;
  return out;
}

TEST_F(SettingsTest, FilesTooLargeOrTooDeeplyNestedAreRefusedBeforeParsing) {
  // The header and key case has 20 parts in each, so it is their sum of 40 that must be refused.
  // The padding line is 33 bytes, and 2200 of them make 72,600, above the 65,536 of 64 KiB.
  const struct {
    const char* what;
    std::string text;
  } refused[] = {
      {"a header 50,000 levels deep", "[" + Repeated("a", 50000, ".") + "]\n"},
      {"a dotted key 50,000 levels deep", Repeated("a", 50000, ".") + " = 1\n"},
      {"a header and a dotted key, too deep together",
       "[" + Repeated("a", 20, ".") + "]\n" + Repeated("b", 20, ".") + " = 1\n"},
      {"arrays nested 100,000 deep", "x = " + Repeated("[", 100000) + Repeated("]", 100000) + "\n"},
      {"inline tables nested 40 deep", "x = " + Repeated("{a=", 40) + "1" + Repeated("}", 40) + "\n"},
      {"a file over 64 KiB", "[links]\nstore = \"s\"\n" + Repeated("# padding to make the file large\n", 2200)},
  };
  for (const auto& c : refused) {
    log.clear();
    // A valid port precedes the refused text, so the read below would give 2525 instead of 587 if
    // anything were kept.
    EXPECT_FALSE(engine::Settings::LoadText("[mail]\nport = 2525\n" + c.text, "deep.toml")) << c.what;
    ASSERT_EQ(CountLevel(engine::LogLevel::Error), 1) << c.what;
    EXPECT_NE(log.back().text.find("Settings: file deep.toml"), std::string::npos) << log.back().text;
    EXPECT_NE(log.back().text.find("the game starts with the default settings"), std::string::npos) << log.back().text;
    EXPECT_EQ(engine::Settings::GetInt("mail.port", 587), 587) << c.what << ": nothing of a refused file is used";
  }

  // What real files hold stays well within the limits: dots in strings and comments, numbers
  // with a point, quoted keys, long arrays of small tables.
  const std::string fine = "[mail]\nhost = \"" + Repeated("a", 40, ".") + "\"\n# " + Repeated("c", 40, ".") +
                           "\nnote = '''\n" + Repeated("m", 40, ".") + "\n'''\n[links]\nweights = [" +
                           Repeated("1.5", 60, ", ") + "]\n\"" + Repeated("q", 40, ".") + "\" = 2\nrows = [\n" +
                           Repeated("  { size.x = 1, size.y = 2 }", 60, ",\n") +
                           "\n]\n[ads.reelio]\nplacement = \"x.y\"\n";
  log.clear();
  // The forty-part dotted runs sit in strings, a comment and a quoted key, where dots do not nest;
  // forty parts of real nesting were refused above.
  EXPECT_TRUE(engine::Settings::LoadText(fine, "fine.toml")) << (log.empty() ? "" : log.back().text);
  EXPECT_EQ(engine::Settings::GetString("ads.reelio.placement"), "x.y");
}

TEST_F(SettingsTest, AValueOfTheWrongTypeIsNamedInOneWarningAndTheDefaultIsUsed) {
  // Loading succeeds although the types are wrong, because a type is judged when a getter asks for
  // it. The doubled backslash leaves the escape for the settings parser to decode; the warning
  // then shows that control character as \x1B.
  ASSERT_TRUE(engine::Settings::LoadText(
      "[mail]\nport = \"abc\"\ntimeout = 2.5\nretries = \"99999999999999999999\"\nlimit = \"-99999999999999999999\"\n"
      "[host]\nenabled = 5\nreward = \"\\u001b[2J\"\n",
      "typed.toml"));
  EXPECT_EQ(engine::Settings::GetInt("mail.port", 587), 587);
  EXPECT_EQ(engine::Settings::GetInt("mail.port", 587), 587);  // named once, not at every read
  // A fraction is neither rounded nor cut to 2.
  EXPECT_EQ(engine::Settings::GetInt("mail.timeout", 20), 20);
  EXPECT_EQ(engine::Settings::GetInt("mail.retries", 3), 3) << "a whole number too large to hold";
  EXPECT_EQ(engine::Settings::GetInt("mail.limit", 4), 4) << "a whole number too small to hold";
  // The default is true as well, so the result alone would not show whether 5 was taken as true;
  // the warning compared below does.
  EXPECT_TRUE(engine::Settings::GetBool("host.enabled", true));
  EXPECT_FALSE(engine::Settings::GetBool("host.reward", false));
  // Comparing the whole list fixes wording, order and number: a second warning for the repeated
  // mail.port read would make it seven entries instead of six.
  std::vector<std::string> warnings;
  for (const auto& e : log)
    if (e.level == engine::LogLevel::Warning) warnings.push_back(e.text);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Settings: mail.port = \"abc\" is not a whole number; the default 587 is used",
                          "Settings: mail.timeout = 2.5 is not a whole number; the default 20 is used",
                          "Settings: mail.retries = \"99999999999999999999\" is out of range; the default 3 is used",
                          "Settings: mail.limit = \"-99999999999999999999\" is out of range; the default 4 is used",
                          "Settings: host.enabled = 5 is not true or false; the default true is used",
                          "Settings: host.reward = \"\\x1B[2J\" is not true or false; the default false is used",
                      }));
  // Right types read quietly, whole numbers as text included.
  log.clear();
  ASSERT_TRUE(engine::Settings::LoadText("[mail]\nport = \"2525\"\n[host]\nenabled = true\n", "typed.toml"));
  EXPECT_EQ(engine::Settings::GetInt("mail.port", 587), 2525);
  EXPECT_TRUE(engine::Settings::GetBool("host.enabled", false));
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 0);
}

TEST_F(SettingsTest, SomethingThatIsNoPlainFileIsAnErrorAndNeverWaitedOn) {
  const TempFolder folder;
  const std::string pipe = folder / "settings.toml";
  // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a Load
  // that opened it that way would hang the test. Reading /dev/zero to its end would never finish
  // either.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {folder.path(), pipe, std::string("/dev/zero")}) {
    log.clear();
    EXPECT_FALSE(engine::Settings::Load(path)) << path;
    ASSERT_EQ(CountLevel(engine::LogLevel::Error), 1) << path;
    EXPECT_NE(log.back().text.find("Settings: file " + path + ": cannot read the settings file, it is not a plain file"),
              std::string::npos)
        << log.back().text;
  }
}

}  // namespace

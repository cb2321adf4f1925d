// The error reporter end to end: reports mailed through a real SMTP server on loopback, the
// device report, which log entries count, one listener at a time, and failed sends.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/platform/DisplayInfo.h"
#include "engine/EngineFixture.h"
#include "engine/platform/Mail.h"
#include "engine/platform/Platform.h"
#include "engine/core/Scene.h"
#include "engine/store/Settings.h"
#include "game/data/SaveData.h"
#include "game/diagnostics/DeviceReport.h"
#include "game/diagnostics/StaticScript.h"
#include "game/diagnostics/TestMail.h"
#include "support/SmtpTestServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Matched by index with the values in the device report test, so both must keep one order. The
// empty entries at 3, 10 and 11 are values written without a label; the sixteenth value has none
// either and is checked on its own.
constexpr const char* kLabels[] = {
    ": deviceModel",         " : deviceName",    ": deviceType", "", ": operatingSystem", " : systemMemorySize",
    " : processorCount",     ": processorType",  " : currentResolution.width", " : currentResolution.height",
    "",                      "",                 " : graphicsDeviceName",      " : graphicsDeviceVendor",
    " : graphicsMemorySize",
};

// Kept out of line so that the throw happens in a function with its own stack frame.
[[gnu::noinline]] void CrackTheBowl() { throw std::runtime_error("the bowl cracked"); }

// Throws out of its first Update and does nothing in later frames.
class Cracker : public engine::Component {
 public:
  void Update() override {
    if (!thrown) {
      // Set before the throw, because nothing after the throw would run. Otherwise each further
      // frame would throw again and the test could not expect a single mail.
      thrown = true;
      CrackTheBowl();
    }
  }
  bool thrown = false;
};

// Text with n line breaks gives n + 1 parts. The rest after the last break is kept even when
// empty, so a report ending in a break would show up as one line too many, and empty text gives
// one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

class StaticScriptTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::InstallDesktopPlatform();  // mail over SMTP to the test's server
    ASSERT_EQ(server.startError(), "");
    engine::Settings::Clear();
    server.ConfigureSettings();
  }
  void TearDown() override {
    engine::Mail::WaitIdle(std::chrono::seconds(30));
    engine::Settings::Clear();
    EngineTest::TearDown();
  }

  StaticScript* AddReporter(const char* name = "reporter") {
    return scene().CreateObject(name)->AddComponent<StaticScript>();
  }
  // Every mail the server got once all queued sends are done.
  std::vector<ReceivedMail> SettledMails() {
    // A timeout is recorded as a failure, but the mails received so far are still returned for the
    // caller's own checks.
    EXPECT_TRUE(engine::Mail::WaitIdle(std::chrono::seconds(30)));
    return server.Mails();
  }

  SmtpTestServer server;
};

// Needs neither the fixture nor a reporter: the report is built by a free function from the system
// and display values alone.
TEST(DeviceReport, SixteenValuesEachFollowedByItsLabelAndNoLineBreakAtTheEnd) {
  using engine::DisplayInfo;
  using engine::SystemInfo;
  const std::string report = BuildDeviceReport();
  const auto lines = SplitLines(report);
  // Has to stop the test on failure, because the checks below index the lines without a bounds
  // check.
  ASSERT_EQ(lines.size(), 16u) << report;
  // Each value in order, then its label exactly: a blank before the colon or none.
  const std::string values[] = {SystemInfo::deviceModel(),
                                SystemInfo::deviceName(),
                                SystemInfo::deviceType(),
                                SystemInfo::deviceUniqueIdentifier(),
                                SystemInfo::operatingSystem(),
                                std::to_string(SystemInfo::systemMemorySize()),
                                std::to_string(SystemInfo::processorCount()),
                                SystemInfo::processorType(),
                                std::to_string(DisplayInfo::currentResolutionWidth()),
                                std::to_string(DisplayInfo::currentResolutionHeight()),
                                "",
                                DisplayInfo::fullScreen() ? "True" : "False",
                                SystemInfo::graphicsDeviceName(),
                                SystemInfo::graphicsDeviceVendor(),
                                std::to_string(SystemInfo::graphicsMemorySize())};
  for (std::size_t i = 0; i < 15; ++i) {
    if (i == 10) continue;  // the density, in the platform's own decimal form
    // The value comes first and the label after it: a width of 1920 would give the line "1920 :
    // currentResolution.width".
    EXPECT_EQ(lines[i], values[i] + kLabels[i]) << "line " << i;
  }
  // Parsed back to a number and compared as a float, so the number of decimals written does not
  // matter.
  EXPECT_FLOAT_EQ(std::stof(lines[10]), DisplayInfo::dpi());
  EXPECT_EQ(lines[15], std::to_string(SystemInfo::maxTextureSize()));
  EXPECT_NE(report.back(), '\n');
}

TEST_F(StaticScriptTest, ACaughtErrorIsOneMailNamingTheOperationThenTheMessageThenTheDeviceReport) {
  AddReporter();
  Frames(1);
  // The message is the first argument and the operation the second, while the mail puts the
  // operation on its first line.
  StaticScript::_instance->SendExceptionMail("Index was outside the bounds of the array.", "UserSlimeBowls");
  const auto mails = SettledMails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, "Gloopery -Brindlewick- Simulator Error");
  EXPECT_EQ(mails[0].rcptTos, std::vector<std::string>{"developers@gloopery.test"});
  const std::string expectedStart = "UserSlimeBowls\nIndex was outside the bounds of the array.\n";
  EXPECT_EQ(mails[0].body.substr(0, expectedStart.size()), expectedStart);
  // Built a second time for the comparison, which holds only as long as the device values are the
  // same in both calls.
  const std::string report = BuildDeviceReport();
  EXPECT_EQ(mails[0].body, expectedStart + report + "\n");  // the wire adds the last line end
  Frames(2);  // the sequence ends a frame later
}

TEST_F(StaticScriptTest, AnUncaughtErrorIsOneMailWithTheLogEntryAndItsStackTrace) {
  AddReporter();
  scene().CreateObject("cracker")->AddComponent<Cracker>();
  Frames(2);
  // The loop keeps the last exception entry. The pointer leads into the log itself, so the log
  // must not be cleared while the entry is still in use.
  const engine::LogEntry* entry = nullptr;
  for (const auto& e : log)
    if (e.level == engine::LogLevel::Exception) entry = &e;
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->text.find("the bowl cracked"), std::string::npos);
  const auto mails = SettledMails();
  ASSERT_EQ(mails.size(), 1u);
  // The log entry's own text and trace are the expectation, so the test does not depend on what a
  // stack trace looks like on this machine.
  const std::string expectedStart = entry->text + "\n" + entry->stackTrace + "\n";
  EXPECT_EQ(mails[0].body.substr(0, expectedStart.size()), expectedStart);
}

TEST_F(StaticScriptTest, PlainErrorsWarningsMessagesAndAssertionsSendNothing) {
  AddReporter();
  Frames(1);
  engine::Log::Error("a plain error");
  engine::Log::Warning("a warning");
  engine::Log::Message("a message");
  engine::Log::Assertion("an assertion");
  // The wait matters for an empty result too: a mail wrongly queued by one of the four calls would
  // have arrived by now.
  EXPECT_TRUE(SettledMails().empty());
}

TEST_F(StaticScriptTest, OnlyTheMostRecentlyStartedReporterListens) {
  AddReporter("first");
  Frames(1);
  AddReporter("second");
  Frames(1);
  // Both reporters are still alive here. Two mails would mean that the first kept listening after
  // the second had started.
  engine::Log::Exception("one error", "at somewhere\n");
  EXPECT_EQ(SettledMails().size(), 1u);
}

TEST_F(StaticScriptTest, TheNextScenesReporterTakesOverOnceTheOldOneIsGone) {
  // Each scene brings a reporter of its own, so the old and the new one meet during the switch.
  engine::SceneManager::AddToBuildList("a", [](engine::Scene& s) { s.CreateObject("r")->AddComponent<StaticScript>(); });
  engine::SceneManager::AddToBuildList("b", [](engine::Scene& s) { s.CreateObject("r")->AddComponent<StaticScript>(); });
  engine::SceneManager::LoadSceneNow("a");
  Frames(1);
  ASSERT_TRUE(StaticScript::_instance);
  engine::SceneManager::LoadScene("b");
  Frames(2);
  StaticScript* second = StaticScript::_instance.Get();
  ASSERT_NE(second, nullptr) << "the new scene's reporter took over";
  // A pointer that is not null would not be enough, since it could still be the reporter of scene
  // "a"; its object must belong to the active scene.
  EXPECT_EQ(&second->gameObject().scene(), &engine::SceneManager::GetActiveScene());
  EXPECT_TRUE(second->isExceptionHandlingSetup);
  engine::Log::Exception("after the switch", "trace\n");
  const auto mails = SettledMails();
  ASSERT_EQ(mails.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this asks whether the body
  // begins with the text.
  EXPECT_EQ(mails[0].body.rfind("after the switch\ntrace\n", 0), 0u);
}

// Fails while its scene is still waking, a moment when that scene's own reporter may not be awake
// yet.
class ThrowsOnWaking : public engine::Component {
 public:
  void Awake() override { throw std::runtime_error("the new bowl cracked on waking"); }
};

TEST_F(StaticScriptTest, AnErrorInAnAwakeOfTheNextSceneIsMailedThoughTheOldReporterIsGone) {
  engine::SceneManager::AddToBuildList("next", [](engine::Scene& s) {
    // Created before the reporter so that it wakes first; in the other order the new reporter
    // could catch the error and the gap between the two would go untested.
    s.CreateObject("waker")->AddComponent<ThrowsOnWaking>();
    s.CreateObject("reporter")->AddComponent<StaticScript>();  // the scene's own, woken last
  });
  // The reporter of the scene that is about to be replaced. It has to have started, as it is the
  // one listening until the load.
  AddReporter();
  Frames(1);
  engine::SceneManager::LoadSceneNow("next");
  Frames(2);  // the next scene's reporter starts and takes over
  const auto mails = SettledMails();
  ASSERT_EQ(mails.size(), 1u) << "one report, neither lost nor sent twice";
  EXPECT_NE(mails[0].body.find("the new bowl cracked on waking"), std::string::npos) << mails[0].body;
}

TEST_F(StaticScriptTest, AnErrorInAnAwakeOfTheFirstSceneIsMailedBeforeAnyReporterStarted) {
  engine::SceneManager::AddToBuildList("first", [](engine::Scene& s) {
    s.CreateObject("waker")->AddComponent<ThrowsOnWaking>();
  });
  // Must come before the load: the error is thrown inside LoadSceneNow, and this scene has no
  // reporter that could pick it up later.
  StaticScript::ListenBeforeAnyReporter();
  engine::SceneManager::LoadSceneNow("first");
  const auto mails = SettledMails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].body.find("the new bowl cracked on waking"), std::string::npos) << mails[0].body;
  EXPECT_NE(mails[0].body.find(": deviceModel\n"), std::string::npos) << "with the device report";
}

TEST_F(StaticScriptTest, ASecondReporterDoesNotTakeTheRegistrationFromALiveOne) {
  StaticScript* first = AddReporter("first");
  AddReporter("second");
  // No frame has run, so the registration is made as soon as the component is added and the first
  // one keeps it. Listening follows another rule: it moves to the reporter that started last.
  EXPECT_EQ(StaticScript::_instance.Get(), first);
}

TEST_F(StaticScriptTest, AnUnreadableSlimeFileIsReportedByMailNamingLoadCharacter) {
  const TempFolder temp("gloopery-report-");
  const fs::path folder = temp.path();
  engine::Application::SetPersistentDataPath(folder.string());
  // The unnamed stream is destroyed at the end of this statement, which closes the file before
  // LoadSlimes reads it.
  std::ofstream(folder / "CharacterData.txt") << "not json";
  AddReporter();
  Frames(1);
  // The broken file comes back to the caller as null and not as an exception; the mail is where
  // its cause can be read.
  EXPECT_EQ(SaveData::LoadSlimes(), nullptr);
  const auto mails = SettledMails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].body.rfind("LoadCharacter\nthe slime file is broken", 0), 0u) << mails[0].body;
}

// A failed send logs one warning from the mail worker; the reporter never hears of it.
class FailedSendTest : public StaticScriptTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedSendTest, GivesOneWarningAndNoFurtherReport) {
  // The parameter is a C string, so it is wrapped to compare the text and not the pointer. SetUp
  // has already stored working settings, and each branch spoils just one of them.
  if (std::string(GetParam()) == "refused login") {
    engine::Settings::Set("mail.password", "wrong-password");
  } else {
    engine::Settings::Set("mail.port", std::to_string(SmtpTestServer::ClosedPort()));
  }
  const TempFolder temp("gloopery-report-test-");
  const std::string logFile = temp / "run.log";
  ASSERT_TRUE(engine::Log::SetLogFile(logFile));
  AddReporter();
  Frames(1);
  StaticScript::_instance->SendExceptionMail("boom", "OnBtnClick");
  ASSERT_TRUE(engine::Mail::WaitIdle(std::chrono::seconds(30)));
  Frames(3);  // anything posted back to the loop would run now
  // Ends the file log before the file is read back below.
  engine::Log::SetLogFile("");

  std::ifstream in(logFile);
  std::string line;
  int warnings = 0;
  int success = 0;
  while (std::getline(in, line)) {
    // Each comparison adds 0 or 1. Both phrases must be on the same line, so an unrelated warning
    // is not counted.
    warnings += line.find("Warning") != std::string::npos && line.find("was not sent") != std::string::npos;
    success += line.find("success") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(success, 0);
  // An exception entry would itself be reported by mail, so a failed send that logged one could
  // set off the next send.
  EXPECT_EQ(CountLevel(engine::LogLevel::Exception), 0);
  EXPECT_TRUE(server.Mails().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedSendTest, ::testing::Values("refused login", "unreachable server"),
                         [](const auto& testInfo) {
                           // Test names may hold only letters, digits and underscores, so the
                           // parameters with their blanks cannot serve as names.
                           return std::string(testInfo.param) == "refused login" ? "RefusedLogin" : "UnreachableServer";
                         });

TEST_F(StaticScriptTest, ASentReportLogsSuccess) {
  const TempFolder temp("gloopery-success-test-");
  const std::string logFile = temp / "run.log";
  ASSERT_TRUE(engine::Log::SetLogFile(logFile));
  AddReporter();
  Frames(1);
  StaticScript::_instance->SendEmail("hello");
  // Waits for the send to finish, so its success line is written before the file log is ended.
  ASSERT_EQ(SettledMails().size(), 1u);
  engine::Log::SetLogFile("");
  std::ifstream in(logFile);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_NE(all.str().find("success"), std::string::npos);
}

TEST_F(StaticScriptTest, TheTestMailGoesOutWithItsOwnSubject) {
  auto* tester = scene().CreateObject("tester")->AddComponent<TestMail>();
  // The operation is named as text, so renaming it would show up here when the test runs and not
  // when it is built. No reporter is in the scene: the test mail goes out without one.
  ASSERT_TRUE(tester->CallOperation("SendTestMail"));
  const auto mails = SettledMails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, "Test Mail");
}

}  // namespace

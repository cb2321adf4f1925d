// The platform seam: the engine's faces ask whichever set of services is installed, a set
// with gaps gets the null set's services there, the null set reaches nothing outside the
// game, and storage is synced once after a frame that wrote where the platform needs it.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/platform/DisplayInfo.h"
#include "engine/platform/Mail.h"
#include "engine/platform/Platform.h"
#include "engine/store/SafeFile.h"
#include "engine/ui/Ui.h"
#include "platform/PlatformSet.h"
#include "support/TempFolder.h"

namespace {

using engine::platform::PlatformSet;

struct FakeOpener final : engine::platform::OpenerService {
  std::vector<std::string> opened;
  bool answer = true;
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return answer;
  }
};

struct FakeToasts final : engine::platform::ToastService {
  std::vector<std::string> shown;
  void Show(const std::string& text, float) override { shown.push_back(text); }
};

struct FakeFolders final : engine::platform::FolderService {
  std::string data;
  bool mustSync = true;
  int syncs = 0;
  std::string dataFolder() override { return data; }
  std::string picturesFolder() override { return data + "/Shots"; }
  bool syncAfterWrite() const override { return mustSync; }
  void Sync() override { ++syncs; }
};

// A transport that holds each send until the test lets it go.
struct HeldMail final : engine::platform::MailService {
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  std::vector<std::string> subjects;
  engine::MailResult Send(const engine::MailAccount&, const engine::MailMessage& message) override {
    std::unique_lock lock(mutex);
    released.wait(lock, [this] { return open; });
    subjects.push_back(message.subject);
    engine::MailResult result;
    result.sent = true;
    return result;
  }
  void Release() {
    std::lock_guard lock(mutex);
    open = true;
    released.notify_all();
  }
};

class PlatformSeamTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::SetPersistentDataPath({});
    engine::Application::SetPicturesPath({});
  }
  void TearDown() override {
    engine::Application::SetPersistentDataPath({});
    EngineTest::TearDown();
  }
};

TEST_F(PlatformSeamTest, TheFacesAskTheInstalledSetAndItsGapsAreTheNullSets) {
  auto opener = std::make_shared<FakeOpener>();
  auto toasts = std::make_shared<FakeToasts>();
  auto folders = std::make_shared<FakeFolders>();
  const TempFolder temp;
  folders->data = temp / "data";
  PlatformSet set;
  set.name = "fake";
  set.opener = opener;
  set.toasts = toasts;
  set.folders = folders;
  engine::platform::Install(set);
  EXPECT_STREQ(engine::PlatformName(), "fake");

  EXPECT_TRUE(engine::Application::OpenURL("https://example.org/x"));
  opener->answer = false;
  EXPECT_FALSE(engine::Application::OpenURL("mailto:?subject=a"));
  EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.org/x", "mailto:?subject=a"}));
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1);  // the one that could not be handed over

  engine::Toast::Show("Saved");
  EXPECT_EQ(toasts->shown, std::vector<std::string>{"Saved"});
  engine::Toast::Advance(0.1f);
  EXPECT_EQ(engine::Toast::Current(), "");  // the platform shows it, not the game

  EXPECT_EQ(engine::Application::persistentDataPath(), folders->data);
  EXPECT_EQ(engine::Application::picturesPath(), folders->data + "/Shots");
  // --data-dir wins over the platform's folder.
  engine::Application::SetPersistentDataPath(temp / "chosen");
  EXPECT_EQ(engine::Application::persistentDataPath(), temp / "chosen");

  // What the set left out is the null set's.
  const engine::MailResult mail = engine::Mail::SendNow({}, {"s", "b"});
  EXPECT_FALSE(mail.sent);
  EXPECT_EQ(mail.error, "this platform has no mail transport");
  EXPECT_EQ(engine::SystemInfo::deviceType(), "Unknown");
  EXPECT_EQ(engine::DisplayInfo::dpi(), 0.0f);
}

TEST_F(PlatformSeamTest, TheNullSetReachesNothingOutsideTheGame) {
  engine::InstallNullPlatform();
  EXPECT_STREQ(engine::PlatformName(), "null");
  // An address counts as handed over and is listed; nothing is started.
  EXPECT_TRUE(engine::Application::OpenURL("https://example.org/privacy"));
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://example.org/privacy");
  // Toasts are the game's own.
  engine::Toast::Show("Hello");
  engine::Toast::Advance(0.1f);
  EXPECT_EQ(engine::Toast::Current(), "Hello");
  // Its own folders, never the player's.
  const std::string data = engine::Application::persistentDataPath();
  EXPECT_NE(data.find("gloopery-null"), std::string::npos) << data;
  EXPECT_EQ(engine::Application::picturesPath(), data + "/Pictures");
  // The display is the screen, the device plain.
  engine::Screen::SetSize(300, 500);
  EXPECT_EQ(engine::DisplayInfo::currentResolutionWidth(), 300);
  EXPECT_EQ(engine::DisplayInfo::currentResolutionHeight(), 500);
  EXPECT_FALSE(engine::DisplayInfo::fullScreen());
  EXPECT_EQ(engine::SystemInfo::deviceModel(), "none");
  EXPECT_EQ(engine::SystemInfo::processorCount(), 1);
  // A mail is one warning, never a send.
  std::vector<engine::MailResult> results;
  engine::Mail::Send({}, {"report", "b"}, [&](const engine::MailResult& r) { results.push_back(r); });
  ASSERT_TRUE(engine::Mail::WaitIdle(std::chrono::seconds(10)));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].sent);
}

TEST_F(PlatformSeamTest, AFrameThatWroteSyncsOnceWhereThePlatformMustAndOnlyThen) {
  const TempFolder temp;
  for (const bool mustSync : {true, false}) {
    auto folders = std::make_shared<FakeFolders>();
    folders->data = temp.path();
    folders->mustSync = mustSync;
    PlatformSet set;
    set.folders = folders;
    engine::platform::Install(set);
    Frames(2);
    EXPECT_EQ(folders->syncs, 0) << "nothing written";
    engine::WriteFileAtomically(temp / "a.txt", "one");
    engine::WriteNewFile(temp / ("b" + std::to_string(mustSync) + ".txt"), "two");
    Frames(1);
    EXPECT_EQ(folders->syncs, mustSync ? 1 : 0) << "two writes in one frame, one sync";
    Frames(3);
    EXPECT_EQ(folders->syncs, mustSync ? 1 : 0);
  }
}

TEST_F(PlatformSeamTest, AQueuedMailGoesOutThroughTheTransportItWasQueuedWith) {
  auto held = std::make_shared<HeldMail>();
  PlatformSet set;
  set.mail = held;
  engine::platform::Install(set);
  bool sent = false;
  engine::Mail::Send({}, {"queued", "b"}, [&](const engine::MailResult& r) { sent = r.sent; });
  engine::InstallNullPlatform();  // the set changes while the mail waits
  held->Release();
  ASSERT_TRUE(engine::Mail::WaitIdle(std::chrono::seconds(10)));
  EXPECT_TRUE(sent);
  EXPECT_EQ(held->subjects, std::vector<std::string>{"queued"});
}

}  // namespace

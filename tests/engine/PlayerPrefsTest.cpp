// The preference store: typed reads with defaults, persistence across close and reopen, what
// a crash keeps, remove-all, the end-of-frame and quit commits, and damaged store files.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/EngineFixture.h"
#include "engine/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "gloopery-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    dbFile = (fs::path(folder) / "prefs.sqlite").string();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
  }
  void TearDown() override {
    PlayerPrefs::Close();
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  void Reopen() {
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
  }

  // What another connection sees on disk, bypassing the store's memory.
  std::optional<std::string> OnDisk(const char* key) const {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }

  int Count(engine::LogLevel level, const std::string& part) const {
    int n = 0;
    for (const auto& e : log) n += e.level == level && e.text.find(part) != std::string::npos;
    return n;
  }

  std::string folder;
  std::string dbFile;
};

TEST_F(PlayerPrefsTest, ReadsGiveTheDefaultForAMissingKeyOrTheOtherType) {
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("lang", "zh"), "zh");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::SetString("lang", "en");
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 5);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("lang", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("lang"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins")) << "keys are case-sensitive";

  PlayerPrefs::SetString("coins", "many");  // a key changes type when written with the other one
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins"), "many");
}

TEST_F(PlayerPrefsTest, ValuesSurviveACloseAndReopen) {
  PlayerPrefs::SetInt("coins", 2147483647);
  PlayerPrefs::SetInt("sounds", -2147483647 - 1);
  PlayerPrefs::SetString("lang", "zh");
  static constexpr char kOdd[] = "odd \0 bytes \xF0\x9F\x98\x80 and 'quotes'; DROP TABLE prefs;";
  const std::string odd(kOdd, sizeof kOdd - 1);  // the NUL inside counts, the last one not
  PlayerPrefs::SetString("a", odd);
  PlayerPrefs::SetString("", "an empty key is a key");
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2147483647);
  EXPECT_EQ(PlayerPrefs::GetInt("sounds"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "zh");
  EXPECT_EQ(PlayerPrefs::GetString("a"), odd);
  EXPECT_EQ(PlayerPrefs::GetString(""), "an empty key is a key");
}

TEST_F(PlayerPrefsTest, ACrashKeepsWhatWasCommittedAndOnlyThat) {
  PlayerPrefs::Close();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlayerPrefs::Open(folder);
    PlayerPrefs::SetInt("coins", 300);
    PlayerPrefs::Commit();
    PlayerPrefs::SetInt("coins", 305);
    PlayerPrefs::SetInt("music", 1);
    _exit(0);  // gone without closing, like a crash
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
  EXPECT_FALSE(PlayerPrefs::HasKey("music"));
}

TEST_F(PlayerPrefsTest, RemovingEveryKeyAndRemovingOneLast) {
  PlayerPrefs::SetInt("coins", 9);
  PlayerPrefs::SetInt("RateUs", 1);
  PlayerPrefs::SetString("lang", "en");
  ASSERT_TRUE(PlayerPrefs::Commit());

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(PlayerPrefs::GetInt("RateUs"), 0);
  PlayerPrefs::SetInt("music", 1);  // written in the same frame as the removal: kept
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(PlayerPrefs::HasKey("lang"));
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);

  PlayerPrefs::DeleteKey("music");
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("music"));
}

TEST_F(PlayerPrefsTest, TheLoopCommitsAtTheEndOfAFrameThatChangedAKeyAndAtQuit) {
  PlayerPrefs::InstallFrameCommit();
  PlayerPrefs::InstallFrameCommit();  // twice is the same as once
  PlayerPrefs::SetInt("coins", 5);
  EXPECT_TRUE(PlayerPrefs::hasPendingChanges());
  EXPECT_EQ(OnDisk("coins"), std::nullopt) << "reads come from memory; nothing is written at once";
  Frames(1);
  EXPECT_FALSE(PlayerPrefs::hasPendingChanges());
  EXPECT_EQ(OnDisk("coins"), "5");

  PlayerPrefs::SetString("lang", "en");
  engine::Runtime::Get().Shutdown();
  EXPECT_EQ(OnDisk("lang"), "en");
}

TEST_F(PlayerPrefsTest, AFailedCommitIsLoggedOnceKeepsTheChangesAndSucceedsLater) {
  PlayerPrefs::SetInt("coins", 1);
  ASSERT_TRUE(PlayerPrefs::Commit());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  PlayerPrefs::SetInt("coins", 2);
  EXPECT_FALSE(PlayerPrefs::Commit());
  EXPECT_FALSE(PlayerPrefs::Commit());
  EXPECT_TRUE(PlayerPrefs::hasPendingChanges());
  EXPECT_EQ(Count(engine::LogLevel::Error, "PlayerPrefs"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(PlayerPrefs::Commit());
  EXPECT_EQ(OnDisk("coins"), "2");
}

TEST_F(PlayerPrefsTest, AStoreFileThatIsNoDatabaseIsKeptAsideAndANewOneStarted) {
  PlayerPrefs::Close();
  std::ofstream(dbFile, std::ios::binary) << "these are not the preferences you are looking for, not at all";
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  EXPECT_EQ(Count(engine::LogLevel::Warning, "kept it as"), 1);
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(folder)) kept += entry.path().filename().string().rfind("prefs.sqlite.unreadable-", 0) == 0;
  EXPECT_EQ(kept, 1);
  PlayerPrefs::SetInt("coins", 3);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

TEST_F(PlayerPrefsTest, StoredValuesOfOtherTypesReadAsMissing) {
  PlayerPrefs::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('big', 4294967296), ('real', 1.5), ('blob', x'00ff'), ('fine', 4);"
                         "INSERT INTO prefs VALUES (x'6b', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
  EXPECT_FALSE(PlayerPrefs::HasKey("real"));
  EXPECT_FALSE(PlayerPrefs::HasKey("blob"));
  EXPECT_EQ(PlayerPrefs::GetInt("fine"), 4);
}

TEST_F(PlayerPrefsTest, AnUnusableFolderLeavesAWorkingStoreInMemory) {
  PlayerPrefs::Close();
  const std::string notAFolder = folder + "/file";
  std::ofstream(notAFolder) << "x";
  EXPECT_FALSE(PlayerPrefs::Open(notAFolder));
  PlayerPrefs::SetInt("coins", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4);
  EXPECT_FALSE(PlayerPrefs::Commit());
}

}  // namespace

// The preference store: typed reads with defaults, persistence across close and reopen, what
// a crash keeps, remove-all, commits off the frame, locks taken by other programs, damaged
// store files and folders that cannot be written.
#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/EngineFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Exercises the preference store on a real SQLite file in a temporary folder, opened before each
// test and closed after it. Reads and writes work on values in memory; changes reach the file
// through Commit, through the store's own thread after a frame or CommitInBackground, or when the
// store closes. The tests therefore look from several sides: the getters, a second SQLite
// connection (OnDisk) and the captured log. Tests that edit or replace the file themselves, or
// fork, close the store first and open it again to see the result.
class PlayerPrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = temp_.path();
    dbFile = (fs::path(folder) / "prefs.sqlite").string();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // store that did not open.
    ASSERT_TRUE(PlayerPrefs::Open(folder));
  }
  // Close runs while the folder still exists, since temp_ is destroyed only after TearDown. Some
  // tests have closed the store by then, so closing twice has to be harmless.
  void TearDown() override {
    PlayerPrefs::Close();
    EngineTest::TearDown();
  }

  // The getters answer from memory, so only this round trip shows that a value was saved and can
  // be read back. A failed ASSERT here leaves this helper, not the test that called it.
  void Reopen() {
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
  }

  // What another connection sees on disk, bypassing the store's memory.
  std::optional<std::string> OnDisk(const char* key) const {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    // Opened read-only, so looking never creates a missing file or changes the store.
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        // SQLITE_STATIC means SQLite keeps the pointer and makes no copy; key outlives the
        // statement, so that holds.
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        // Reads the value as text whatever its type, so the integer 5 comes back as "5". Without a
        // row the result stays nullopt.
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
      // Must come before the close: sqlite3_close refuses a connection that still has a statement.
      // On a null statement it does nothing.
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }

  // Waits (bounded) until the store's thread has everything on disk.
  static bool Settled() {
    // Taken from the steady clock, so a change of the system time neither shortens nor stretches
    // the 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (PlayerPrefs::hasPendingChanges()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Counts the captured log entries of one level whose text contains part. Entries pile up until
  // log is cleared, so tests that expect an exact number of a repeated message clear it first.
  int Count(engine::LogLevel level, const std::string& part) const {
    int n = 0;
    for (const auto& e : log) n += e.level == level && e.text.find(part) != std::string::npos;
    return n;
  }

  // Removed with everything in it when the test ends, also when it fails.
  TempFolder temp_{"gloopery-prefs-"};
  std::string folder;
  std::string dbFile;
};

TEST_F(PlayerPrefsTest, ReadsGiveTheDefaultForAMissingKeyOrTheOtherType) {
  // Without a given default a missing integer reads as 0.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("lang", "zh"), "zh");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::SetString("lang", "en");
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 5);
  // The key exists but holds an integer, so the string default comes back; nothing is converted.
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
  // The smallest int is written as a subtraction because 2147483648 does not fit an int as a
  // literal.
  PlayerPrefs::SetInt("sounds", -2147483647 - 1);
  PlayerPrefs::SetString("lang", "zh");
  // A NUL, a four-byte UTF-8 character, quotes and SQL text: each would come back changed if the
  // value were cut at the NUL or pasted into a statement.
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
  // Closed before the fork because an SQLite connection must not be carried into a child process,
  // and threads of the parent do not exist there.
  PlayerPrefs::Close();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlayerPrefs::Open(folder);
    PlayerPrefs::SetInt("coins", 300);
    PlayerPrefs::Commit();
    // This and the next write stay in the child's memory and are lost with it, so the parent finds
    // 300 and no music.
    PlayerPrefs::SetInt("coins", 305);
    PlayerPrefs::SetInt("music", 1);
    _exit(0);  // gone without closing, like a crash
  }
  int status = 0;
  // The parent opens the store only after the child is gone, so the two do not compete for the
  // file.
  waitpid(child, &status, 0);
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
  EXPECT_FALSE(PlayerPrefs::HasKey("music"));
}

// Started by the next test as a fresh process of this binary (not a fork, so that no other
// test's objects end with it): opens the store, changes a value and ends in the ordinary way,
// with no Close, before any test runs.
[[maybe_unused]] const bool kRunAsEndingProgram = [] {
  // Runs while globals are initialised, before main. In an ordinary run the variable is not set
  // and nothing happens.
  if (const char* folder = std::getenv("GLOOPERY_PREFS_ENDING_FOLDER")) {
    PlayerPrefs::Open(folder);
    PlayerPrefs::SetInt("coins", 305);
    // Unlike _exit, this runs exit handlers and the destructors of static objects, which is the
    // ending under test.
    std::exit(0);
  }
  return false;
}();

TEST_F(PlayerPrefsTest, AProgramThatEndsWithoutClosingSavesItsChangesAndEndsCleanly) {
  PlayerPrefs::Close();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set in the child only, so the parent and the tests after this one do not see it.
    setenv("GLOOPERY_PREFS_ENDING_FOLDER", folder.c_str(), 1);
    // Replaces the child with a new run of this same binary, which kRunAsEndingProgram ends before
    // any test starts.
    execl("/proc/self/exe", "engine_tests", nullptr);
    // Reached only when execl fails; the status check below then fails, as it expects 0.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Checked first because an exit status has a meaning only when the program ended by itself; a
  // crash while ending shows up here as a signal.
  ASSERT_TRUE(WIFEXITED(status)) << "the program was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 305);
}

TEST_F(PlayerPrefsTest, RemovingEveryKeyEmptiesTheStore) {
  PlayerPrefs::SetInt("coins", 9);
  PlayerPrefs::SetInt("RateUs", 1);
  PlayerPrefs::SetString("lang", "en");
  // Puts the values in the file first, so the removal has to reach the file and not just memory.
  ASSERT_TRUE(PlayerPrefs::Commit());

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(PlayerPrefs::GetInt("RateUs"), 0);
  // The first checks saw memory only; after the reopen the same must hold for the file.
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(PlayerPrefs::HasKey("RateUs"));
  EXPECT_FALSE(PlayerPrefs::HasKey("lang"));
}

TEST_F(PlayerPrefsTest, AKeyWrittenInTheFrameThatRemovedEveryKeyIsKept) {
  PlayerPrefs::SetInt("coins", 9);
  ASSERT_TRUE(PlayerPrefs::Commit());
  PlayerPrefs::DeleteAll();
  // Both changes wait for the same save, and the removal has to be applied before this write. The
  // other order would delete music along with coins.
  PlayerPrefs::SetInt("music", 1);
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
}

TEST_F(PlayerPrefsTest, ARemovedKeyIsGoneFromTheStore) {
  PlayerPrefs::SetInt("music", 1);
  PlayerPrefs::SetInt("coins", 9);
  ASSERT_TRUE(PlayerPrefs::Commit());
  // Shows that the row was in the file, otherwise its absence further down would prove nothing.
  ASSERT_EQ(OnDisk("music"), "1");

  PlayerPrefs::DeleteKey("music");
  EXPECT_FALSE(PlayerPrefs::HasKey("music"));
  ASSERT_TRUE(PlayerPrefs::Commit());
  // Asks the file directly, since HasKey answered from memory.
  EXPECT_EQ(OnDisk("music"), std::nullopt) << "the removal never reached the store file";
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("music"));
}

TEST_F(PlayerPrefsTest, RemovingOneKeyKeepsTheOthers) {
  PlayerPrefs::SetInt("music", 1);
  PlayerPrefs::SetInt("coins", 9);
  ASSERT_TRUE(PlayerPrefs::Commit());
  PlayerPrefs::DeleteKey("music");
  // The close has to save a single removal without touching the other row.
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
}

TEST_F(PlayerPrefsTest, TheLoopHandsTheChangesOverAtTheEndOfAFrameAndSavesThemAllAtQuit) {
  PlayerPrefs::InstallFrameCommit();
  PlayerPrefs::InstallFrameCommit();  // twice is the same as once
  PlayerPrefs::SetInt("coins", 5);
  EXPECT_TRUE(PlayerPrefs::hasPendingChanges());
  EXPECT_EQ(OnDisk("coins"), std::nullopt) << "reads come from memory; nothing is written at once";
  Frames(1);
  // The frame only hands the change over; the store's thread writes it some time later, hence the
  // wait.
  ASSERT_TRUE(Settled());
  EXPECT_EQ(OnDisk("coins"), "5");

  PlayerPrefs::SetString("lang", "en");
  // No frame ran since lang was set, so the shutdown itself has to save it. It closes the store
  // too, before TearDown does so again.
  engine::Runtime::Get().Shutdown();
  // Closed cleanly: the write-ahead log is folded into the file, nothing is left beside it.
  EXPECT_FALSE(fs::exists(dbFile + "-wal"));
  EXPECT_FALSE(fs::exists(dbFile + "-shm"));
  EXPECT_EQ(OnDisk("lang"), "en");
}

// Another program holding the store's file: so that nobody else may write it, or (when
// nobody else has it open) so that nobody else may even read it. Like any program sharing
// the file, it waits its turn while the store's thread holds a lock of its own for a moment
// (opening the file takes one), instead of failing at once.
class OtherProgramsLock {
 public:
  enum class Holds { Writes, Everything };
  OtherProgramsLock(const std::string& file, Holds what) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_busy_timeout(db_, 10000);
    const char* sql = what == Holds::Writes ? "BEGIN EXCLUSIVE" : "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT";
    ok_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~OtherProgramsLock() { Release(); }
  bool ok() const { return ok_; }
  void Release() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

TEST_F(PlayerPrefsTest, ALockTakenWhileTheGameRunsHoldsNoFrameAndTheChangesLandWhenItGoes) {
  PlayerPrefs::SetInt("coins", 1);
  // Saved before the lock is taken, so the file already holds coins = 1 and the later saves have
  // to replace it.
  ASSERT_TRUE(PlayerPrefs::Commit());
  PlayerPrefs::InstallFrameCommit();
  OtherProgramsLock lock(dbFile, OtherProgramsLock::Holds::Writes);
  ASSERT_TRUE(lock.ok());
  for (int coins = 2; coins <= 4; ++coins) {
    PlayerPrefs::SetInt("coins", coins);
    // Each frame passes on a newer value while the file cannot be written. None of them may fail
    // or lose the change, and the last one, 4, is what must land.
    Frames(1);  // the end of the frame only hands the change over
  }
  EXPECT_EQ(Count(engine::LogLevel::Error, "PlayerPrefs"), 0) << "no frame tried the store itself";
  EXPECT_TRUE(PlayerPrefs::hasPendingChanges());
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4);
  lock.Release();
  // No frame and no Commit follow the release; the store's thread has to notice by itself.
  ASSERT_TRUE(Settled()) << "the store's thread saves by itself once the lock goes, no frame needed";
  EXPECT_EQ(OnDisk("coins"), "4");
}

TEST_F(PlayerPrefsTest, AStoreLockedAtStartIsReadWhenTheLockGoesAndTheRunsCoinsLandOnTheStoredOnes) {
  PlayerPrefs::SetInt("coins", 1000);
  PlayerPrefs::SetString("lang", "zh");
  PlayerPrefs::SetInt("music", 1);
  // The lock on everything needs the file to itself, so the store is closed before it is taken.
  PlayerPrefs::Close();
  OtherProgramsLock lock(dbFile, OtherProgramsLock::Holds::Everything);
  ASSERT_TRUE(lock.ok());

  log.clear();
  // Open succeeds although nothing can be read yet; the run starts with no stored values and a
  // warning.
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  EXPECT_EQ(Count(engine::LogLevel::Warning, "is locked by another program"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0) << "not known yet";
  // Added to a value not known yet, so the store has to remember the amount added and not just the
  // total of 5.
  PlayerPrefs::AddInt("coins", 5);
  PlayerPrefs::CommitInBackground();  // handed over while still locked
  PlayerPrefs::AddInt("coins", 10);
  PlayerPrefs::SetString("lang", "en");  // chosen in this run: wins over the stored value
  // 0 + 5 + 10, across the change already handed over and the one made after it.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 15);
  EXPECT_FALSE(PlayerPrefs::Commit());

  lock.Release();
  // Now the stored values are read and the run's changes are laid over them.
  ASSERT_TRUE(PlayerPrefs::Commit());
  // The stored 1000 plus the 15 added while locked; saving the plain total would have left 15.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1015);
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "en");
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 1) << "the stored values are read once the lock goes";
  // AddInt returns the new total: 1015 + 5.
  EXPECT_EQ(PlayerPrefs::AddInt("coins", 5), 1020);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1020);
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "en");
}

TEST_F(PlayerPrefsTest, CoinsAddedAfterTheStoreThreadReadALockedStoreLandOnTheStoredTotal) {
  PlayerPrefs::SetInt("coins", 1000);
  PlayerPrefs::Close();
  OtherProgramsLock lock(dbFile, OtherProgramsLock::Holds::Everything);
  ASSERT_TRUE(lock.ok());
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  PlayerPrefs::AddInt("coins", 5);
  PlayerPrefs::CommitInBackground();
  lock.Release();
  // The store's thread saves the 5 and reads the stored total by itself; the game has not
  // looked at the store since, so the next coins are still counted as an addition.
  ASSERT_TRUE(Settled());
  EXPECT_EQ(PlayerPrefs::AddInt("coins", 3), 8) << "the stored total is not taken in before the game asks";
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1008);
}

TEST_F(PlayerPrefsTest, AStoreStillLockedAtQuitIsWaitedForABoundedTimeAndReported) {
  OtherProgramsLock lock(dbFile, OtherProgramsLock::Holds::Writes);
  ASSERT_TRUE(lock.ok());
  PlayerPrefs::SetInt("coins", 7);
  log.clear();
  // Gives up after 300 milliseconds, so a lock held by another program cannot keep the game from
  // ending.
  PlayerPrefs::Close(std::chrono::milliseconds(300));
  EXPECT_EQ(Count(engine::LogLevel::Error, "were not saved"), 1);
  lock.Release();
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  // The lock is gone by now, so the missing key shows that the change was dropped with the closed
  // store.
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, AFailedCommitIsLoggedOnceKeepsTheChangesAndSucceedsLater) {
  PlayerPrefs::SetInt("coins", 1);
  ASSERT_TRUE(PlayerPrefs::Commit());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile.c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 10000);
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

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(PlayerPrefsTest, ADamagedStoreIsKeptAsideExactlyAsItWasAndANewOneStarted) {
  PlayerPrefs::Close();
  // A real store in the journal mode a copy from elsewhere may have, with its table's page
  // overwritten: the header is fine, the damage shows only when the table is read.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile.c_str(), &db), SQLITE_OK);
  // With the journal mode DELETE the data sits in the one file and no log stays beside it, so
  // ReadBytes sees the whole database.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=DELETE; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                         "value NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES ('coins', 5);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::string damaged = ReadBytes(dbFile);
  // The loop below overwrites bytes 4096 to 8191, so the file must reach that far; this is the
  // second page at a page size of 4096.
  ASSERT_GE(damaged.size(), 8192u);
  for (std::size_t i = 4096; i < 8192; ++i) damaged[i] = static_cast<char>(0xA5 ^ i);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a table page overwritten", damaged},
      {"no database at all", "these are not the preferences you are looking for, not at all"},
  };
  for (const auto& c : cases) {
    PlayerPrefs::Close();
    // Empties the folder, including the copy kept in the round before, so that exactly one kept
    // file can be expected in each round.
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Open reads it.
    std::ofstream(dbFile, std::ios::binary) << c.bytes;
    log.clear();
    ASSERT_TRUE(PlayerPrefs::Open(folder)) << c.what;
    EXPECT_EQ(Count(engine::LogLevel::Warning, "kept it as"), 1) << c.what;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind("prefs.sqlite.unreadable-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << c.what;
    // Compared inside EXPECT_TRUE, so a mismatch prints the message and not thousands of raw
    // bytes.
    EXPECT_TRUE(ReadBytes(kept[0].string()) == c.bytes) << c.what << ": the kept copy was changed";
    // Shows that the new store takes and keeps values after the damaged one was moved away.
    PlayerPrefs::SetInt("coins", 3);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3) << c.what;
  }
}

// Runs PlayerPrefs::Open(folder) (on this thread, whose log lines the test hears), watched
// for a bounded time. Should it hang on a pipe, the watcher gives the pipe a writer and a few
// bytes until it ends, and the test fails instead of hanging.
bool OpensWithoutWaiting(const std::string& folder, const std::vector<std::string>& pipes) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false, hung = false;
  std::thread watcher([&] {
    std::unique_lock lock(mutex);
    if (ended.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) return;
    hung = true;
    while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
      for (const std::string& pipe : pipes) {
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) continue;
        [[maybe_unused]] const ssize_t n = ::write(fd, "unblock", 7);
        ::close(fd);
      }
    }
  });
  const bool opened = PlayerPrefs::Open(folder);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  ended.notify_all();
  watcher.join();
  return opened && !hung;
}

TEST_F(PlayerPrefsTest, SomethingThatIsNoFileInTheStoresPlaceIsKeptAsideWithoutBeingOpened) {
  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::Close();
  enum class Make { Pipe, Folder, Link };
  const struct {
    const char* what;
    const char* name;
    Make make;
    bool storeKept;  // the store itself was fine and keeps its values
  } cases[] = {
      {"a pipe as the store", "prefs.sqlite", Make::Pipe, false},
      {"a pipe as the store's journal", "prefs.sqlite-journal", Make::Pipe, true},
      {"a pipe as the store's write-ahead log", "prefs.sqlite-wal", Make::Pipe, true},
      {"a folder as the store", "prefs.sqlite", Make::Folder, false},
      {"a link as the store's journal", "prefs.sqlite-journal", Make::Link, true},
  };
  const std::string good = folder + "/good.sqlite";
  fs::copy_file(dbFile, good);
  for (const auto& c : cases) {
    std::vector<fs::path> earlier;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path() != good) earlier.push_back(entry.path());
    for (const auto& path : earlier) fs::remove_all(path);
    if (c.storeKept) fs::copy_file(good, dbFile);
    const std::string odd = folder + "/" + c.name;
    if (c.make == Make::Pipe) {
      ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0) << c.what;
    }
    if (c.make == Make::Folder) fs::create_directory(odd);
    if (c.make == Make::Link) fs::create_symlink("/dev/zero", odd);
    log.clear();
    ASSERT_TRUE(OpensWithoutWaiting(folder, {odd})) << c.what << ": the start waited on it or gave up the store";
    EXPECT_EQ(Count(engine::LogLevel::Warning, "kept it as"), 1) << c.what;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind(std::string(c.name) + ".unreadable-", 0) == 0)
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << c.what;
    const fs::file_type was = c.make == Make::Pipe     ? fs::file_type::fifo
                              : c.make == Make::Folder ? fs::file_type::directory
                                                       : fs::file_type::symlink;
    EXPECT_EQ(fs::symlink_status(kept[0]).type(), was) << c.what << ": not kept aside as it was";
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), c.storeKept ? 5 : 0) << c.what;
    PlayerPrefs::AddInt("coins", 3);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), c.storeKept ? 8 : 3) << c.what << ": the store works again";
    PlayerPrefs::Close();
  }
}

// Runs `body` with `folder` read-only to this process: by its mode, or for root (whom modes
// do not stop) by a read-only mount in a child process of its own. False when neither works.
template <typename Body>
bool WithReadOnlyFolder(const std::string& folder, Body body, std::string& why) {
  // Permission bits bind an ordinary user, so here body runs in this process. The mode is put back
  // before returning, as the folder could not be cleaned up otherwise.
  if (geteuid() != 0) {
    chmod(folder.c_str(), 0555);
    const bool ok = body();
    chmod(folder.c_str(), 0755);
    why = ok ? "" : "failed";
    return ok;
  }
  const pid_t child = fork();
  if (child == 0) {
    // The child gets its own mount table, and marking it private keeps its mounts from spreading
    // to the rest of the system. The folder is bound onto itself because only a mount point can be
    // remounted read-only.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      _exit(77);
    // Body runs in the child, so what it changes in memory is lost there; only this exit code
    // reaches the parent. _exit also keeps the child from running on into the remaining tests.
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal counts as -1, which is reported as failed.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  why = code == 77 ? "no read-only mount can be made here" : code == 0 ? "" : "failed";
  return code == 0;
}

TEST_F(PlayerPrefsTest, AReadOnlyDataFolderShowsTheStoredValuesAndSaysNothingWillBeSaved) {
  PlayerPrefs::SetInt("coins", 1234);
  PlayerPrefs::SetString("lang", "en");
  // Saves the values and closes the store while the folder can still be written, and leaves no
  // open connection for the fork in WithReadOnlyFolder.
  PlayerPrefs::Close();
  std::string why;
  const bool ok = WithReadOnlyFolder(folder, [this] {
    std::vector<std::string> warnings;
    // Warnings are gathered and judged inside the body, since it may run in a child whose memory
    // the test cannot see.
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
      if (e.level == engine::LogLevel::Warning) warnings.push_back(e.text);
    });
    const bool opened = PlayerPrefs::Open(folder);
    const bool shown = PlayerPrefs::GetInt("coins") == 1234 && PlayerPrefs::GetString("lang") == "en";
    PlayerPrefs::AddInt("coins", 5);
    const bool kept = PlayerPrefs::GetInt("coins") == 1239;  // the run goes on in memory
    PlayerPrefs::Close();
    engine::Log::Unsubscribe(id);
    // Looked at after the Close, so a second warning from closing would fail the test too.
    const bool said = warnings.size() == 1 && warnings[0].find("nothing of this run will be saved") != std::string::npos;
    return opened && shown && kept && said;
  }, why);
  // A system that allows no such mount skips the test, so it does not count as a failure of the
  // store.
  if (why == "no read-only mount can be made here") GTEST_SKIP() << why;
  EXPECT_TRUE(ok) << "the stored coins were not shown, or the player was not told";
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  // The 5 coins added in memory must not have reached the file, so this is 1234 and not 1239.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1234);
}

TEST_F(PlayerPrefsTest, StoredValuesOfOtherTypesReadAsMissing) {
  PlayerPrefs::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile.c_str(), &db), SQLITE_OK);
  // 4294967296 is 2 to the power of 32 and does not fit a 32-bit int; the last row has a blob as
  // its key. The table itself was made by the store when SetUp opened it.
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
  // Rows that cannot be used must not stop a good one beside them from loading.
  EXPECT_EQ(PlayerPrefs::GetInt("fine"), 4);
}

TEST_F(PlayerPrefsTest, AnUnusableFolderLeavesAWorkingStoreInMemory) {
  PlayerPrefs::Close();
  // A path that names a plain file, so no folder can be opened or created there.
  const std::string notAFolder = folder + "/file";
  std::ofstream(notAFolder) << "x";
  EXPECT_FALSE(PlayerPrefs::Open(notAFolder));
  PlayerPrefs::SetInt("coins", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4);
  // Open and Commit both report the failure, while setting and reading go on working in memory.
  EXPECT_FALSE(PlayerPrefs::Commit());
}

}  // namespace

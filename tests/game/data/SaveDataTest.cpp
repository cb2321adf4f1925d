// The slime file on disk: first run, round trips, broken files kept aside, write failures,
// and saves killed at random moments.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/EngineFixture.h"
#include "game/data/SaveData.h"
#include "game/data/SlimeFileFormat.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as stored, so texts can be compared byte for byte. A path
// that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Builds a root of count slimes named "name 0", "name 1" and so on, with the kinds cycling through
// the enum. The texts of two roots differ when the name or the count differs, which the tests use
// to tell which save is on disk.
UserSlimes RootWith(int count, const std::string& name) {
  UserSlimes root;
  root.UserCreatedSlimes.emplace();
  for (int i = 0; i < count; ++i) {
    auto s = std::make_shared<UserSlimeData>();
    s->slimeName = name + " " + std::to_string(i);
    s->slimeType = static_cast<SlimeType>(i % kSlimeTypeCount);
    root.UserCreatedSlimes->push_back(s);
  }
  // The selection shares the last list record instead of copying it. With a count of 0 there is no
  // last record, so it stays null.
  root.SelectedSlime = root.UserCreatedSlimes->empty() ? nullptr : root.UserCreatedSlimes->back();
  return root;
}

// Points the game's data path at a fresh temporary folder for each test, so SaveData works on a
// real file there. The helpers read the captured log and the folder to see what a load or save
// reported and moved aside.
class SaveDataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = temp_.path();
    engine::Application::SetPersistentDataPath(folder.string());
    file = folder / "CharacterData.txt";
  }
  void TearDown() override {
    EngineTest::TearDown();
  }

  // Matches only error entries that begin with the operation's name and a colon, so an error from
  // saving is never counted as one from loading.
  std::vector<std::string> ErrorsNaming(const std::string& operation) const {
    std::vector<std::string> out;
    for (const auto& e : log)
      if (e.level == engine::LogLevel::Error && e.text.rfind(operation + ": ", 0) == 0) out.push_back(e.text);
    return out;
  }
  // Files moved aside carry a suffix after "unreadable-" that differs each time, so they are found
  // by prefix. The order of the result follows the directory and is not sorted.
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind("CharacterData.txt.unreadable-", 0) == 0) out.push_back(entry.path());
    return out;
  }

  // Removed with everything in it when the test ends, also when it fails.
  TempFolder temp_{"gloopery-save-"};
  fs::path folder;
  fs::path file;
};

// A null root is the sign of a first run, and the same call already writes an empty file. That is
// why the second load returns a root with an empty list and a default selection, and no error is
// logged for either.
TEST_F(SaveDataTest, FirstLoadGivesNothingAndCreatesTheFileTheSecondGivesAnEmptyList) {
  EXPECT_EQ(SaveData::LoadSlimes(), nullptr);
  EXPECT_EQ(SaveData::dataPath, file.string());
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(ReadText(file), WriteSlimeFile(UserSlimes{}));

  const auto root = SaveData::LoadSlimes();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->UserCreatedSlimes.has_value());
  EXPECT_TRUE(root->UserCreatedSlimes->empty());
  ASSERT_NE(root->SelectedSlime, nullptr);
  EXPECT_TRUE(ErrorsNaming("LoadCharacter").empty());
}

// The leftover check on the .tmp name matters because a save writes there first, and a finished
// save must not leave it behind.
TEST_F(SaveDataTest, ASavedRootIsTheExactLineAndLoadsBackAsNewRecords) {
  const UserSlimes root = RootWith(3, "Gloop");
  SaveData::SaveSlimes(root);
  EXPECT_EQ(ReadText(file), WriteSlimeFile(root));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  const auto back = SaveData::LoadSlimes();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->UserCreatedSlimes->size(), 3u);
  EXPECT_EQ((*back->UserCreatedSlimes)[2]->slimeName, "Gloop 2");
  // Compares the records by value, since a load builds new objects and the pointers can never
  // match.
  EXPECT_EQ(*back->SelectedSlime, *root.SelectedSlime);
  // The earlier root is still held in back, so its address cannot be reused and unequal pointers
  // really mean a new object.
  EXPECT_NE(SaveData::LoadSlimes(), back) << "every load gives a new root";
}

TEST_F(SaveDataTest, ABrokenFileIsReportedLeftAloneAndKeptAsideBeforeTheNextSave) {
  // The text stops after the name, with the record, the list and the root all still open, as in a
  // file cut short.
  const std::string broken = R"({"UserCreatedSlimes":[{"slimeName":"Lost?")";
  WriteText(file, broken);

  EXPECT_EQ(SaveData::LoadSlimes(), nullptr);
  EXPECT_EQ(ErrorsNaming("LoadCharacter").size(), 1u);
  // Loading only reports. Moving the broken file away is left to the next save, so a player who
  // never saves keeps the file under its own name.
  EXPECT_EQ(ReadText(file), broken) << "a failed load changes nothing";
  EXPECT_TRUE(KeptAside().empty());

  SaveData::SaveSlimes(RootWith(1, "New"));
  const auto kept = KeptAside();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadText(kept[0]), broken);
  bool logged = false;
  // The warning has to contain the full path of the kept file, because the log is how somebody
  // would find it again.
  for (const auto& e : log) logged |= e.level == engine::LogLevel::Warning && e.text.find(kept[0].string()) != std::string::npos;
  EXPECT_TRUE(logged) << "the log says where the old file went";
  ASSERT_NE(SaveData::LoadSlimes(), nullptr);

  // A second broken file a moment later gets a name of its own.
  WriteText(file, "garbage");
  // No load runs between writing the garbage and this save, so the save has to judge the existing
  // file itself and cannot lean on an earlier failed load.
  SaveData::SaveSlimes(RootWith(1, "Newer"));
  EXPECT_EQ(KeptAside().size(), 2u);
  EXPECT_TRUE(ErrorsNaming("SaveCharacter").empty());
}

TEST_F(SaveDataTest, AFileOverTheCapIsRefusedUnreadLeftAsItIsAndKeptAsideWholeBeforeTheNextSave) {
  // Valid slimes, one byte more than the game reads: reading it would hold a frame for long.
  const std::string one = WriteSlimeFile(RootWith(1, "Big"));
  std::string big = R"({"UserCreatedSlimes":[)";
  // Cuts the single record out from between the first [ and the first ]. This works because
  // neither the name "Big 0" nor any other field contains a bracket.
  const std::string record = one.substr(one.find('[') + 1, one.find(']') - one.find('[') - 1);
  while (big.size() < SaveData::kMaxFileBytes) big += record + ",";
  big += record + "]}";
  big.resize(SaveData::kMaxFileBytes + 1, ' ');
  WriteText(file, big);

  EXPECT_EQ(SaveData::LoadSlimes(), nullptr);
  const auto errors = ErrorsNaming("LoadCharacter");
  ASSERT_EQ(errors.size(), 1u);
  // The wording is checked so that the size limit, and not an ordinary parse error, is what
  // refused the file.
  EXPECT_NE(errors[0].find("more than the 4 MiB the game reads"), std::string::npos) << errors[0];
  EXPECT_EQ(ReadText(file), big) << "a refused file is left as it is";

  SaveData::SaveSlimes(RootWith(1, "New"));
  const auto kept = KeptAside();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadText(kept[0]), big) << "the big file is kept whole";
  ASSERT_NE(SaveData::LoadSlimes(), nullptr);
}

// An empty file fails to load like a broken one, yet the next save replaces it directly: with no
// bytes in it, a kept copy would preserve nothing.
TEST_F(SaveDataTest, AnEmptyFileIsReportedButHoldsNothingToKeep) {
  WriteText(file, "");
  EXPECT_EQ(SaveData::LoadSlimes(), nullptr);
  EXPECT_EQ(ErrorsNaming("LoadCharacter").size(), 1u);
  SaveData::SaveSlimes(RootWith(2, "A"));
  EXPECT_TRUE(KeptAside().empty());
  EXPECT_EQ(SaveData::LoadSlimes()->UserCreatedSlimes->size(), 2u);
}

TEST_F(SaveDataTest, SomethingInTheWayThatIsNoPlainFileIsReportedAndNeverWaitedOn) {
  // A folder cannot be read as text; a pipe with no writer would block a read for ever.
  for (const char* what : {"folder", "pipe"}) {
    if (std::string(what) == "folder") {
      fs::create_directory(file);
    } else {
      // Opening a pipe for reading normally blocks until a writer appears, so the load must find
      // out what kind of file it is before it reads. If it did not, this test would hang instead
      // of failing.
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    // Drops the entries of the previous round, so the count of one error below belongs to this
    // round alone.
    log.clear();
    EXPECT_EQ(SaveData::LoadSlimes(), nullptr) << what;
    const auto errors = ErrorsNaming("LoadCharacter");
    ASSERT_EQ(errors.size(), 1u) << what;
    EXPECT_NE(errors[0].find("cannot read the slime file"), std::string::npos) << what << ": " << errors[0];

    SaveData::SaveSlimes(RootWith(1, "A"));
    EXPECT_TRUE(ErrorsNaming("SaveCharacter").empty()) << what;
    EXPECT_EQ(KeptAside().size(), 1u) << what << " is moved aside, not lost";
    ASSERT_NE(SaveData::LoadSlimes(), nullptr) << what;
    // Clears the kept entries and the new save so that the second round finds the name free and
    // again expects exactly one kept entry. The folder round leaves a directory here, which
    // remove_all handles as well as a file.
    for (const auto& kept : KeptAside()) fs::remove_all(kept);
    fs::remove(file);
  }
}

// If the temporary file were opened without being emptied, the new, shorter text would overwrite
// only its beginning and the old tail would follow it into the slime file.
TEST_F(SaveDataTest, AStaleLongerTemporaryFileLeavesNothingOfItsOwnInTheSave) {
  // What a save killed while writing a bigger file leaves beside the slime file.
  WriteText(file.string() + ".tmp", WriteSlimeFile(RootWith(50, "Old")) + std::string(4096, ' ') + "}]}");
  const UserSlimes root = RootWith(1, "New");
  SaveData::SaveSlimes(root);
  EXPECT_EQ(ReadText(file), WriteSlimeFile(root));
  const auto back = SaveData::LoadSlimes();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->UserCreatedSlimes->size(), 1u);
  EXPECT_TRUE(ErrorsNaming("LoadCharacter").empty());
}

// The data path is a plain file here, so no file can be created beneath it and the save fails at
// its first step. The failure must arrive as one logged error, not as an exception, and the plain
// file must keep its content.
TEST_F(SaveDataTest, AWriteFailureIsReportedAndLeavesNoTemporaryFile) {
  const fs::path notAFolder = folder / "plain-file";
  WriteText(notAFolder, "x");
  engine::Application::SetPersistentDataPath(notAFolder.string());
  SaveData::SaveSlimes(RootWith(1, "A"));
  EXPECT_EQ(ErrorsNaming("SaveCharacter").size(), 1u);
  EXPECT_EQ(ReadText(notAFolder), "x");
}

// Writing through the link would replace the content of the file it points to. The save has to
// succeed as well, so giving up when the name is taken would not pass.
TEST_F(SaveDataTest, ALinkPlantedAtTheTemporaryNameNeverHasItsTargetOverwritten) {
  const fs::path victim = folder / "someone-elses-file";
  WriteText(victim, "keep me");
  fs::create_symlink(victim, folder / "CharacterData.txt.tmp");
  SaveData::SaveSlimes(RootWith(2, "A"));
  EXPECT_EQ(ReadText(victim), "keep me");
  ASSERT_NE(SaveData::LoadSlimes(), nullptr);
  EXPECT_EQ(SaveData::LoadSlimes()->UserCreatedSlimes->size(), 2u);
}

// Forks a child that saves two different roots in turn, kills it at a chosen moment and then reads
// the file. The file must equal one of the two texts in full, whichever step of the save was
// interrupted.
TEST_F(SaveDataTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  // Big enough that a write takes a while, different sizes so a torn file cannot pass.
  const UserSlimes a = RootWith(3000, "Alpha");
  const UserSlimes b = RootWith(2000, "Beta-with-a-longer-name");
  const std::string textA = WriteSlimeFile(a);
  const std::string textB = WriteSlimeFile(b);
  // Puts a complete file in place before the first round, so a child killed before it finishes
  // anything still leaves a valid old file to find.
  SaveData::SaveSlimes(a);

  // The child tells after every finished save, so each kill is placed against the child's own
  // pace however slow this machine is (a sanitizer build, a loaded CI machine): after 0, 1 or
  // 2 finished saves, then at a moment swept across the length of a save.
  auto oneSave = std::chrono::microseconds(0);
  {
    // A first estimate of how long one save takes, measured in the parent. Rounds that hear two
    // reports replace it with the child's own time.
    const auto before = std::chrono::steady_clock::now();
    SaveData::SaveSlimes(a);
    oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
  }
  int sawA = 0;
  int sawB = 0;
  int killedMidSave = 0;
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child keeps only the write end. It never leaves the loop below except through the kill
      // or _exit, so it cannot run on into the parent's checks.
      close(done[0]);
      for (int i = 0;; ++i) {
        // Starts with b because a is already on disk, so the first finished save visibly changes
        // the file.
        SaveData::SaveSlimes(i % 2 == 0 ? b : a);
        // _exit skips destructors and exit handlers. A normal exit could run cleanup inherited
        // from the parent, which still needs its state.
        if (write(done[1], "s", 1) != 1) _exit(1);
      }
    }
    // The parent must close its copy of the write end. While one stays open, the draining read
    // after the kill would never see the end of the pipe and would block for good.
    close(done[1]);
    bool heard = true;
    auto last = std::chrono::steady_clock::now();
    for (int n = 0; n < round % 3 && heard; ++n) {
      pollfd p{done[0], POLLIN, 0};
      char byte = 0;
      // Waits at most 60000 ms for each report. A timeout only clears heard, so the child is still
      // killed and reaped before the assertion ends the test.
      heard = poll(&p, 1, 60000) == 1 && read(done[0], &byte, 1) == 1;
      const auto now = std::chrono::steady_clock::now();
      // Only the gap between two reports measures a single save. The time up to the first report
      // also contains the start of the child.
      if (n > 0) oneSave = std::chrono::duration_cast<std::chrono::microseconds>(now - last);  // the child's own pace
      last = now;
    }
    // Runs from 0 to 1.425 save lengths in steps of 0.075; round 5 gives 1.5 * 5 / 20 = 0.375.
    // Round 25 repeats that fraction but waits for 25 % 3 = 1 report where round 5 waited for 2,
    // so the 40 rounds do not simply repeat themselves.
    const double fraction = 1.5 * (round % 20) / 20.0;
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(fraction * oneSave.count())));
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first guarantees that it has stopped writing before the file is read.
    waitpid(child, &status, 0);
    char byte = 0;
    int finishedAfter = 0;
    while (read(done[0], &byte, 1) == 1) ++finishedAfter;
    close(done[0]);
    ASSERT_TRUE(heard) << "round " << round << ": the child finished no save within a minute";
    // Reports still in the pipe are saves that finished during the sleep. None left means the kill
    // came before the next save was done.
    killedMidSave += finishedAfter == 0;

    const std::string now = ReadText(file);
    ASSERT_TRUE(now == textA || now == textB) << "round " << round << ": a torn file of " << now.size() << " bytes";
    (now == textA ? sawA : sawB)++;
    EXPECT_NO_THROW(ReadSlimeFile(now));
  }
  // Without these two checks the test could pass with every kill landing at a harmless moment,
  // such as before the child had replaced anything.
  EXPECT_GT(sawB, 0) << "no kill came after a finished save of the second file";
  EXPECT_GT(killedMidSave, 0);
}

}  // namespace

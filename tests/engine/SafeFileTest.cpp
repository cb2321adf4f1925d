// Files written whole or not at all, never through a planted link; outside files read only
// when they are plain files of a sane size; control bytes of bad input escaped in messages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/core/EscapeControlBytes.h"
#include "engine/store/SafeFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the file helpers on a real temporary folder and reads the results back from disk. The tests
// plant links, a stale temporary file or a pipe where a helper will look, call it, and then check
// both the target and a bystander file whose text must survive. Replacing a file, creating a new
// one and reading with a size cap are covered in turn. The last test needs no files and checks how
// control bytes are spelled out in messages.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

class SafeFileTest : public ::testing::Test {
 protected:
  // Has to stay above the two paths: members are initialised in declaration order, and both paths
  // are built from this folder.
  TempFolder folder{"gloopery-safefile-"};
  const std::string file = folder / "CharacterData.txt";
  const std::string victim = folder / "victim.txt";
};

TEST_F(SafeFileTest, WhatIsLeftAtTheTemporaryNameNeverShowsInTheNewFile) {
  struct Case {
    const char* what;
    // The cases are lambdas without captures, which convert to a plain function pointer; both
    // paths therefore come in as arguments.
    void (*plant)(const std::string& tmp, const std::string& victim);
  };
  const Case cases[] = {
      {"a link to another file", [](const std::string& tmp, const std::string& v) { fs::create_symlink(v, tmp); }},
      {"a link to nowhere", [](const std::string& tmp, const std::string&) { fs::create_symlink("/nonexistent/x", tmp); }},
      {"a longer stale file", [](const std::string& tmp, const std::string&) { WriteText(tmp, std::string(500, 'z')); }},
  };
  for (const Case& c : cases) {
    WriteText(victim, "the victim's own text");
    WriteText(file, "old");
    c.plant(file + ".tmp", victim);
    // The stale file holds 500 bytes and the new text 3, so writing over it without cutting it
    // first would leave 497 old bytes at the end.
    engine::WriteFileAtomically(file, "new");
    EXPECT_EQ(ReadText(file), "new") << c.what;
    EXPECT_FALSE(fs::is_symlink(file)) << c.what;
    EXPECT_EQ(ReadText(victim), "the victim's own text") << c.what << ": the write went through the link";
    // symlink_status looks at the link itself. A plain exists() follows it, and would report
    // nothing there even if the link to nowhere had been left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".tmp"))) << c.what;
    fs::remove(file);
  }
}

TEST_F(SafeFileTest, ALinkAtTheFileItselfIsReplacedNotWrittenThrough) {
  WriteText(victim, "the victim's own text");
  fs::create_symlink(victim, file);
  engine::WriteFileAtomically(file, "new");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ReadText(file), "new");
  EXPECT_EQ(ReadText(victim), "the victim's own text");
}

TEST_F(SafeFileTest, ANewFileIsNeverWrittenOverWhatIsAlreadyThere) {
  WriteText(victim, "the victim's own text");
  const std::string link = folder / "picture.png";
  fs::create_symlink(victim, link);
  try {
    engine::WriteNewFile(link, "png bytes");
    // Reached only if no exception came. It records a failure without ending the test, so the
    // checks below still run.
    ADD_FAILURE() << "wrote through a link";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::file_exists);
  }
  // An ordinary existing file is refused just as a link is; the next line covers both attempts.
  EXPECT_THROW(engine::WriteNewFile(victim, "png bytes"), std::system_error);
  EXPECT_EQ(ReadText(victim), "the victim's own text");

  const std::string fresh = folder / "fresh.png";
  engine::WriteNewFile(fresh, "png bytes");
  EXPECT_EQ(ReadText(fresh), "png bytes");
}

TEST_F(SafeFileTest, OnlyPlainFilesWithinTheCapAreRead) {
  const std::string pipe = folder / "pipe";
  // Asserted, because without the pipe its case would only exercise a missing path.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string big = folder / "big.txt";
  // 101 and 100 bytes lie on either side of the cap of 100, which is itself still allowed.
  WriteText(big, std::string(101, 'x'));
  const std::string fits = folder / "fits.txt";
  WriteText(fits, std::string(100, 'x'));
  struct Case {
    std::string path;
    const char* says;  // empty: read
  };
  const Case cases[] = {
      {fits, ""},
      {big, "larger than 100 bytes"},
      {pipe, "not a plain file"},        // would wait for a writer for ever
      {"/dev/zero", "not a plain file"},  // would fill the memory
      {folder.path(), "not a plain file"},
      {folder / "missing.txt", "cannot open the script file"},
  };
  for (const Case& c : cases) {
    try {
      const std::string text = engine::ReadRegularFile(c.path, 100, "the script file");
      EXPECT_STREQ(c.says, "") << c.path << " was read";
      EXPECT_EQ(text.size(), 100u);
    } catch (const std::system_error& e) {
      // An empty expected text is found in any message, so this line alone would let a wrongly
      // refused file pass; the next one catches that case.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.path << ": " << e.what();
      EXPECT_NE(std::string(c.says), "") << c.path << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("cannot ", 0), 0u) << e.what();
    }
  }
}

TEST(EscapeControlBytes, ControlBytesAreShownAsEscapesAndTextIsKept) {
  // The input with the zero byte gives its length, 9, since a C string would end at that byte.
  // U+009B is a control character and is escaped, while U+00A0, just past that range, is kept, as
  // are a lone lead byte and a backslash.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text, 果冻 and a \\ backslash", "plain text, 果冻 and a \\ backslash"},
      {"line\nbreak\r\ttab", "line\\nbreak\\r\\ttab"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"\x1b[31mred\x7f", "\\x1B[31mred\\x7F"},
      {"c1 \xc2\x9b" "31m and \xc2\xa0 kept", "c1 \\u009B31m and \xc2\xa0 kept"},
      {"cut \xc2", "cut \xc2"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::EscapeControlBytes(c.in), c.out) << c.in;
}

}  // namespace

// The slime file's text: the exact line the game writes, and what the reader takes or refuses.
#include <gtest/gtest.h>

#include <string>

#include "game/data/SlimeFileFormat.h"

namespace {

// Spells out every field of a default record in the order the writer must use. Changing a default
// value or the field order changes the file format and fails the tests built on this text.
const std::string kDefaultRecord =
    R"({"Id":0,"slimeName":"Default Slime","colorCode":"FF6F6FFF","slimeType":0,"slimeTexture":0,)"
    R"("decorationItem":1,"userCreated":true,"price":1000,"isLocked":false})";

// Each record is copied into an object of its own, so the selection never shares one with the
// list, even when the values are equal. Passing nullopt leaves the selection null.
UserSlimes RootOf(std::vector<UserSlimeData> list, std::optional<UserSlimeData> selected) {
  UserSlimes root;
  root.UserCreatedSlimes.emplace();
  for (auto& s : list) root.UserCreatedSlimes->push_back(std::make_shared<UserSlimeData>(s));
  if (selected) root.SelectedSlime = std::make_shared<UserSlimeData>(*selected);
  return root;
}

// The list and the selection point to the same object, yet the record is written out twice in
// full. The file has no way to say that the two are one slime.
TEST(SlimeFileFormat, OneDefaultSlimeSelectedFromTheListIsTheDocumentedLine) {
  UserSlimes root;
  auto slime = std::make_shared<UserSlimeData>();
  root.UserCreatedSlimes.emplace().push_back(slime);
  root.SelectedSlime = slime;
  EXPECT_EQ(WriteSlimeFile(root), R"({"UserCreatedSlimes":[)" + kDefaultRecord + R"(],"SelectedSlime":)" + kDefaultRecord + "}");
}

// The root passed in has neither a list nor a selection set, and the writer fills in both. Reading
// the line back therefore gives an empty list that is present, and a selection equal to a default
// record.
TEST(SlimeFileFormat, AFreshRootIsWrittenWithAnEmptyListAndADefaultSelection) {
  EXPECT_EQ(WriteSlimeFile(UserSlimes{}), R"({"UserCreatedSlimes":[],"SelectedSlime":)" + kDefaultRecord + "}");
  const UserSlimes back = ReadSlimeFile(WriteSlimeFile(UserSlimes{}));
  ASSERT_TRUE(back.UserCreatedSlimes.has_value());
  EXPECT_TRUE(back.UserCreatedSlimes->empty());
  ASSERT_TRUE(back.SelectedSlime);
  EXPECT_EQ(*back.SelectedSlime, UserSlimeData{});
}

TEST(SlimeFileFormat, KindsAreIntegersAndBooleansAreWords) {
  UserSlimeData metal;
  metal.slimeType = SlimeType::LiquidMetal;
  metal.userCreated = false;
  metal.isLocked = true;
  const std::string text = WriteSlimeFile(RootOf({metal}, metal));
  // The kind is stored as its enum number, so reordering SlimeType would change the meaning of
  // files already saved.
  EXPECT_NE(text.find(R"("slimeType":8,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("userCreated":false,"price":1000,"isLocked":true})"), std::string::npos) << text;
}

TEST(SlimeFileFormat, EveryRecordSurvivesWriteAndRead) {
  std::vector<UserSlimeData> cases(6);
  cases[0].slimeName = "";
  cases[1].slimeName = "Quote \" back\\slash /slash \b\f\n\r\t and \x01 control";
  cases[2].slimeName = "果冻 \xF0\x9F\x98\x80 émoji";
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus sign is applied.
  cases[3].Id = -2147483647 - 1;
  cases[3].price = 2147483647;
  cases[3].slimeTexture = 7;
  cases[3].decorationItem = 0;
  cases[4].slimeType = SlimeType::Glitter;
  cases[4].colorCode = "00FF00";
  cases[5].slimeType = static_cast<SlimeType>(42);  // not one of ours, kept as it is
  const std::string text = WriteSlimeFile(RootOf(cases, cases[2]));
  // One of the names contains a line break, so this also shows that it is written as an escape and
  // not as a raw character.
  EXPECT_EQ(text.find('\n'), std::string::npos) << "one line only";
  const UserSlimes back = ReadSlimeFile(text);
  ASSERT_EQ(back.UserCreatedSlimes->size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(*(*back.UserCreatedSlimes)[i], cases[i]) << "slime " << i;
  EXPECT_EQ(*back.SelectedSlime, cases[2]);
}

// Sharing between the selection and the list is lost on a round trip. Code that edits the selected
// slime after a load must update the list entry itself, as the change made here does not reach it.
TEST(SlimeFileFormat, ASelectedSlimeFromTheListReadsBackAsASeparateRecord) {
  UserSlimes root;
  auto slime = std::make_shared<UserSlimeData>();
  root.UserCreatedSlimes.emplace().push_back(slime);
  root.SelectedSlime = slime;
  const UserSlimes back = ReadSlimeFile(WriteSlimeFile(root));
  EXPECT_NE(back.SelectedSlime.get(), (*back.UserCreatedSlimes)[0].get());
  back.SelectedSlime->slimeName = "changed";
  EXPECT_EQ((*back.UserCreatedSlimes)[0]->slimeName, "Default Slime");
}

// C3 opens a two-byte sequence, but the space after it cannot continue one. Only the C3 byte
// becomes the replacement character, EF BF BD, and the space is kept.
TEST(SlimeFileFormat, InvalidUtf8InANameIsReplacedRatherThanFailingTheSave) {
  UserSlimeData s;
  s.slimeName = "bad \xC3 byte";
  const UserSlimes back = ReadSlimeFile(WriteSlimeFile(RootOf({s}, std::nullopt)));
  EXPECT_EQ((*back.UserCreatedSlimes)[0]->slimeName, "bad \xEF\xBF\xBD byte");
}

// One text the reader must take, with the list size and the record expected from it. The label in
// what names the case for a reader of the table and takes no part in the check.
struct Accepted {
  const char* what;
  std::string text;
  std::size_t listSize;
  UserSlimeData first;  // the first list entry, or the selected slime when the list is empty
};

UserSlimeData Named(std::string name) {
  UserSlimeData s;
  s.slimeName = std::move(name);
  return s;
}

// Both the kind and the id differ from the default of 0, so a case that expects this record fails
// if either key is skipped.
UserSlimeData Lava() {
  UserSlimeData s;
  s.slimeType = SlimeType::Lava;
  s.Id = 3;
  return s;
}

class SlimeFileAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(SlimeFileAccepts, ReadsTheRoot) {
  const Accepted& c = GetParam();
  const UserSlimes root = ReadSlimeFile(c.text);
  // The list must be present even for a text without its key, because the reader then supplies an
  // empty one.
  ASSERT_TRUE(root.UserCreatedSlimes.has_value());
  ASSERT_EQ(root.UserCreatedSlimes->size(), c.listSize);
  // Cases with a list size of 0 check the selected slime instead, which lets one field of the
  // table serve both places.
  const UserSlimeData& got = c.listSize > 0 ? *(*root.UserCreatedSlimes)[0] : *root.SelectedSlime;
  EXPECT_EQ(got, c.first);
}

// The surrogate pair d83d de00 shows the joining: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, stored
// as the four bytes F0 9F 98 80. A null name reads as an empty string and does not keep the
// default name, unlike a missing key.
INSTANTIATE_TEST_SUITE_P(
    Texts, SlimeFileAccepts,
    ::testing::Values(
        Accepted{"whitespace between tokens",
                 " {\n\t\"UserCreatedSlimes\" : [ { \"slimeType\" : 4 , \"Id\" : 3 } ] ,\r\n \"SelectedSlime\" : { } }\n", 1,
                 Lava()},
        Accepted{"any key order", R"({"SelectedSlime":{"Id":3,"slimeType":4},"UserCreatedSlimes":[]})", 0, Lava()},
        Accepted{"unknown keys anywhere, nested too",
                 R"({"version":2,"UserCreatedSlimes":[{"Id":3,"sparkle":{"a":[1,[2,{"b":null}]]},"shine":"bright","level":7,"wet":true,"glow":null,"slimeType":4}],"x":"y"})", 1,
                 Lava()},
        Accepted{"missing keys keep construction values", R"({"UserCreatedSlimes":[{}]})", 1, UserSlimeData{}},
        Accepted{"a leading byte-order mark", "\xEF\xBB\xBF{\"UserCreatedSlimes\":[{\"Id\":3,\"slimeType\":4}]}", 1, Lava()},
        Accepted{"simple escapes", R"({"UserCreatedSlimes":[{"slimeName":"a\"b\\c\/d\b\f\n\r\t"}]})", 1,
                 Named("a\"b\\c/d\b\f\n\r\t")},
        Accepted{"\\u escapes of any case", R"({"UserCreatedSlimes":[{"slimeName":"\u0041\u00e9\u00C9\u679C"}]})", 1,
                 Named("A\xC3\xA9\xC3\x89\xE6\x9E\x9C")},
        Accepted{"a surrogate pair", R"({"UserCreatedSlimes":[{"slimeName":"\ud83d\ude00"}]})", 1, Named("\xF0\x9F\x98\x80")},
        Accepted{"raw UTF-8", "{\"UserCreatedSlimes\":[{\"slimeName\":\"\xE6\x9E\x9C\"}]}", 1, Named("\xE6\x9E\x9C")},
        Accepted{"a name holding no string", R"({"UserCreatedSlimes":[{"slimeName":null}]})", 1, Named("")},
        Accepted{"no list key at all", R"({"SelectedSlime":{"Id":3,"slimeType":4}})", 0, Lava()}));

class SlimeFileRefuses : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(SlimeFileRefuses, AsABrokenFile) {
  // Only SlimeFileError will do. An exception of another type, such as one from a JSON or number
  // parser, fails the case too, so the reader has to translate whatever it meets.
  EXPECT_THROW(ReadSlimeFile(GetParam().second), SlimeFileError) << GetParam().first;
}

// The number cases sit just outside the 32-bit range: 2147483648 is one above the maximum and
// -2147483649 one below the minimum. In the invalid UTF-8 case, C3 is followed by an opening
// parenthesis, which cannot continue the sequence.
INSTANTIATE_TEST_SUITE_P(
    Texts, SlimeFileRefuses,
    ::testing::Values(
        std::pair{"nothing", ""}, std::pair{"only whitespace", " \n "}, std::pair{"only a byte-order mark", "\xEF\xBB\xBF"},
        std::pair{"not JSON", "slimes: many"}, std::pair{"cut short", R"({"UserCreatedSlimes":[{"Id":1)"},
        std::pair{"text after the root", R"({"UserCreatedSlimes":[]} {})"},
        std::pair{"a root that is a list", "[]"}, std::pair{"a root that is a string", R"("slimes")"},
        std::pair{"a list that is an object", R"({"UserCreatedSlimes":{}})"},
        std::pair{"a null list entry", R"({"UserCreatedSlimes":[null]})"},
        std::pair{"a selected slime that is a number", R"({"SelectedSlime":5})"},
        std::pair{"an id that is text", R"({"UserCreatedSlimes":[{"Id":"5"}]})"},
        std::pair{"an id with a fraction", R"({"UserCreatedSlimes":[{"Id":1.5}]})"},
        std::pair{"an id beyond 32 bits", R"({"UserCreatedSlimes":[{"Id":2147483648}]})"},
        std::pair{"a kind below 32 bits", R"({"UserCreatedSlimes":[{"slimeType":-2147483649}]})"},
        std::pair{"a flag that is a number", R"({"UserCreatedSlimes":[{"userCreated":1}]})"},
        std::pair{"a name that is a number", R"({"UserCreatedSlimes":[{"slimeName":7}]})"},
        std::pair{"a lone high surrogate", R"({"UserCreatedSlimes":[{"slimeName":"\ud83d"}]})"},
        std::pair{"a lone low surrogate", R"({"UserCreatedSlimes":[{"slimeName":"\ude00x"}]})"},
        std::pair{"a bad escape", R"({"UserCreatedSlimes":[{"slimeName":"\q"}]})"},
        std::pair{"a raw line break in a string", "{\"UserCreatedSlimes\":[{\"slimeName\":\"a\nb\"}]}"},
        std::pair{"invalid UTF-8", "{\"UserCreatedSlimes\":[{\"slimeName\":\"\xC3(\"}]}"},
        std::pair{"comments", R"({/* hi */"UserCreatedSlimes":[]})"},
        std::pair{"a trailing comma", R"({"UserCreatedSlimes":[],})"},
        // A second copy of a key would silently win over the first, and the next save would
        // write only what it said: a file with one is not this game's and is kept aside whole.
        std::pair{"the list twice", R"({"UserCreatedSlimes":[{"slimeName":"Mine"}],"UserCreatedSlimes":[]})"},
        std::pair{"the selected slime twice", R"({"SelectedSlime":{"Id":1},"UserCreatedSlimes":[],"SelectedSlime":{"Id":2}})"},
        std::pair{"a key twice in a list entry", R"({"UserCreatedSlimes":[{"Id":1},{"slimeName":"a","Id":2,"slimeName":"b"}]})"},
        std::pair{"a key twice in the selected slime", R"({"SelectedSlime":{"isLocked":true,"isLocked":false}})"}));

TEST(SlimeFileFormat, ADuplicateKeyIsNamedAndKeysOfUnknownOrNestedObjectsMayRepeat) {
  try {
    ReadSlimeFile(R"({"UserCreatedSlimes":[{"Id":1},{"Id":2,"price":5,"price":6}]})");
    // Without this line the test would pass silently when the reader accepts the duplicate and
    // throws nothing.
    ADD_FAILURE() << "a duplicate key was read";
  } catch (const SlimeFileError& e) {
    // Records are counted from 0, so the second list entry is reported as slime 1.
    EXPECT_STREQ(e.what(), "\"price\" appears twice in slime 1 of \"UserCreatedSlimes\"");
  }
  // The same key in different records, or inside a value the game ignores, is no duplicate.
  const UserSlimes root = ReadSlimeFile(
      R"({"UserCreatedSlimes":[{"Id":1,"x":{"a":1,"a":2}},{"Id":2}],"SelectedSlime":{"Id":1},"v":1,"v":2})");
  ASSERT_EQ(root.UserCreatedSlimes->size(), 2u);
  EXPECT_EQ((*root.UserCreatedSlimes)[1]->Id, 2);
}

// A reader that recurses once per level without a limit would run out of stack at 200000 levels
// and take the whole test program down. Lists and objects are tried separately, since either can
// nest.
TEST(SlimeFileFormat, NestingFarBeyondTheCapIsRefusedWithoutCrashing) {
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text = R"({"unknown":)";
    for (int i = 0; i < 200000; ++i) text += open;
    EXPECT_THROW(ReadSlimeFile(text), SlimeFileError) << open;
  }
  // The root object is the first level and the loop adds kSlimeFileMaxDepth - 1 lists, so the text
  // reaches exactly the cap. With a cap of 4 that would be one object and three lists. It guards
  // against a limit that is off by one.
  std::string justInside = R"({"unknown":)";
  for (int i = 1; i < kSlimeFileMaxDepth; ++i) justInside += "[";
  for (int i = 1; i < kSlimeFileMaxDepth; ++i) justInside += "]";
  justInside += "}";
  EXPECT_NO_THROW(ReadSlimeFile(justInside));
}

}  // namespace

// The development host's facts from the command line and from the settings file.

#include <gtest/gtest.h>

#include "engine/store/Settings.h"
#include "game/host/HostFacts.h"

// Pins down two ways of reading the host's facts that treat bad input differently. ParseHostFacts
// takes comma-separated key=value pairs and refuses the whole text for one bad pair, with a
// message that quotes the trouble. HostFactsFromSettings reads the [host] section, gives nothing
// until enabled is true, and puts the default in place of a bad value while the other values still
// count.
TEST(HostFacts, ReadsEveryKeyAndKeepsDefaultsForTheRest) {
  std::string error;
  auto facts = ParseHostFacts("channel=vivo,age=17,reward=true,adproj=false,status=-3", &error);
  ASSERT_TRUE(facts) << error;
  EXPECT_EQ(facts->channel, "vivo");
  EXPECT_EQ(facts->age, 17);
  EXPECT_TRUE(facts->reward);
  EXPECT_FALSE(facts->adProj);
  EXPECT_EQ(facts->status, -3);

  // Blanks around the key and the value are dropped, while a blank inside a value, as in "vi vo"
  // further down, is refused.
  auto partial = ParseHostFacts(" channel = hwedu ", &error);
  ASSERT_TRUE(partial) << error;
  EXPECT_EQ(partial->channel, "hwedu");
  EXPECT_EQ(partial->age, 8);
  EXPECT_TRUE(partial->reward);
  EXPECT_FLOAT_EQ(partial->videoSeconds, 3.0f);
}

// An empty piece between two commas or after the last one counts as a broken pair, and 99999999999
// must be caught as larger than 2147483647 instead of wrapping.
TEST(HostFacts, BadValuesGetAMessageNamingThePair) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"channel=vivo,age=seventeen", "age=\"seventeen\""},
      {"age=120", "0 to 99"},
      {"age=", "age=\"\""},
      {"reward=maybe", "reward=\"maybe\""},
      {"status=99999999999", "32-bit"},
      {"channel=vi vo", "channel=\"vi vo\""},
      {"channel=", "channel=\"\""},
      {"colour=red", "unknown key \"colour\""},
      {"vivo", "not a key=value pair"},
      {"channel=vivo,,age=3", "not a key=value pair"},
      {"channel=vivo,", "not a key=value pair"},
      {"video=0", "1 to 60"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseHostFacts(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(HostFacts, SettingsSwitchTheHostOnAndBadValuesFallBack) {
  // Settings are static, so they are cleared at both ends of the test.
  engine::Settings::Clear();
  ASSERT_TRUE(engine::Settings::LoadText("[host]\nchannel = \"oppo\"\nage = 12\nreward = false\n", "test"));
  EXPECT_FALSE(HostFactsFromSettings());  // not enabled

  ASSERT_TRUE(engine::Settings::LoadText(
      "[host]\nenabled = true\nchannel = \"oppo\"\nage = 140\nreward = false\nstatus = 2\n", "test"));
  auto facts = HostFactsFromSettings();
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->channel, "oppo");
  EXPECT_EQ(facts->age, 8);  // out of range: the default stays
  EXPECT_FALSE(facts->reward);
  EXPECT_EQ(facts->status, 2);
  engine::Settings::Clear();
}

// The development host's facts from the command line and from the settings file.

#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "game/host/HostSpec.h"

TEST(HostSpec, ReadsEveryKeyAndKeepsDefaultsForTheRest) {
  std::string error;
  // The pairs are separated by commas and may set any subset of the keys. A negative status such
  // as -3 is valid, unlike age, which must lie between 0 and 99.
  auto spec = ParseHostSpec("channel=vivo,age=17,reward=true,adproj=false,status=-3", &error);
  ASSERT_TRUE(spec) << error;
  EXPECT_EQ(spec->channel, "vivo");
  EXPECT_EQ(spec->age, 17);
  EXPECT_TRUE(spec->reward);
  EXPECT_FALSE(spec->adProj);
  EXPECT_EQ(spec->status, -3);

  // The value must come out as "hwedu" without its surrounding spaces, and every key left out
  // keeps its default.
  auto partial = ParseHostSpec(" channel = hwedu ", &error);
  ASSERT_TRUE(partial) << error;
  EXPECT_EQ(partial->channel, "hwedu");
  EXPECT_EQ(partial->age, 8);
  EXPECT_TRUE(partial->reward);
  EXPECT_FLOAT_EQ(partial->videoSeconds, 3.0f);
}

TEST(HostSpec, BadValuesGetAMessageNamingThePair) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The second string is a fragment the error must contain. Number errors differ by cause:
  // "seventeen" and an empty age are quoted back, 120 gets the range, and a status beyond 32 bits
  // gets its own message.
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
    // A refused text gives no spec at all: in the first row the valid channel before the bad age
    // is dropped too.
    EXPECT_FALSE(ParseHostSpec(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(HostSpec, SettingsSwitchTheHostOnAndBadValuesFallBack) {
  engine::Settings::Clear();
  // A [host] section alone isn't enough; without enabled = true the result is empty even though
  // its values are valid.
  ASSERT_TRUE(engine::Settings::LoadText("[host]\nchannel = \"oppo\"\nage = 12\nreward = false\n", "test"));
  EXPECT_FALSE(HostSpecFromSettings());  // not enabled

  // Age 140 is outside 0 to 99, so it falls back to 8, while the channel before it and the two
  // keys after it are taken.
  ASSERT_TRUE(engine::Settings::LoadText(
      "[host]\nenabled = true\nchannel = \"oppo\"\nage = 140\nreward = false\nstatus = 2\n", "test"));
  auto spec = HostSpecFromSettings();
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->channel, "oppo");
  EXPECT_EQ(spec->age, 8);  // out of range: the default stays
  EXPECT_FALSE(spec->reward);
  EXPECT_EQ(spec->status, 2);
  // Leaves the process-wide settings empty for the tests that follow.
  engine::Settings::Clear();
}

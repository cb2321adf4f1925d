// With no host chosen, a desktop in a language other than Chinese gets the game an overseas
// channel gives its players: English, no health notice, that channel's buttons. Chinese or
// no language (C, POSIX) starts as the test mode does; a host chosen on the command line or in
// the settings, or switched off there, decides as it always has.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/RunSupport.h"
#include "engine/store/PlayerPrefs.h"

namespace {

TEST(DesktopLanguage, WithNoHostChosenTheDesktopsLanguageChoosesTheChannel) {
  const std::string dir = e2e::FreshDir("desktop_language");
  std::ofstream(dir + "/title.txt") << "wait scene MainMenu\nwait 0.5\nquit\n";
  std::ofstream(dir + "/host-off.toml") << "[host]\nenabled = false\n";
  std::ofstream(dir + "/host-oppo.toml") << "[host]\nenabled = true\nchannel = \"oppo\"\n";
  struct Case {
    std::vector<std::string> env;
    std::vector<std::string> args;
    const char* lang;
    const char* channel;  // of the attached host; nullptr: none attached (test mode)
  };
  const std::vector<Case> cases = {
      {{"LANG=en_US.UTF-8"}, {}, "en", "overseas"},
      {{"LANG=de_DE.UTF-8"}, {}, "en", "overseas"},
      {{"LANG=zh_CN.UTF-8"}, {}, "zh", nullptr},
      {{"LANG=C.UTF-8"}, {}, "zh", nullptr},
      {{"LANG=POSIX"}, {}, "zh", nullptr},
      {{"LC_ALL=C", "LANG=en_US.UTF-8"}, {}, "zh", nullptr},
      {{"LC_MESSAGES=en_GB.UTF-8", "LANG=zh_CN.UTF-8"}, {}, "en", "overseas"},
      {{"LC_ALL=zh_TW.UTF-8", "LANG=en_US.UTF-8"}, {}, "zh", nullptr},
      {{"LANG=en_US.UTF-8"}, {"--host", "channel=vivo,age=17"}, "zh", "vivo"},
      {{"LANG=zh_CN.UTF-8"}, {"--host", "channel=overseas"}, "en", "overseas"},
      {{"LANG=en_US.UTF-8"}, {"--settings", dir + "/host-off.toml"}, "zh", nullptr},
      {{"LANG=en_US.UTF-8"}, {"--settings", dir + "/host-oppo.toml"}, "zh", "oppo"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.env) + " " + testing::PrintToString(c.args));
    const std::string data = dir + "/data" + std::to_string(++run);
    std::vector<std::string> args = {"--headless", "--fixed-dt", "0.05", "--data-dir", data,
                                     "--script", dir + "/title.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = e2e::RunGame(args, c.env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    engine::PlayerPrefs::Open(data);
    EXPECT_EQ(engine::PlayerPrefs::GetString("lang", "(none)"), c.lang);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    const bool chosenByLanguage = c.args.empty() && c.channel;
    EXPECT_EQ(r.output.find("the game runs as a host of the channel \"overseas\" would") != std::string::npos,
              chosenByLanguage)
        << r.output;
    if (c.channel) {
      EXPECT_NE(r.output.find("development host: channel " + std::string(c.channel) + ","), std::string::npos)
          << r.output;
    } else {
      EXPECT_EQ(r.output.find("development host:"), std::string::npos) << r.output;
    }
  }
}

}  // namespace

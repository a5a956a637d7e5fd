// The command line and the autostart entry, without a display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "idle/Autostart.h"
#include "idle/IdleOptions.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Pairs an argument as typed with the seconds ParseDuration must return for it.
struct DurationCase {
  const char* text;
  std::chrono::seconds expected;
};

TEST(IdleDuration, UnitsAndPlainMinutes) {
  for (const DurationCase& c : {DurationCase{"90s", 90s},
                                {"10m", 600s},
                                {"1h", 3600s},
                                {"7", 420s},
                                {"1s", 1s},
                                {"24h", 86400s},
                                {"1440", 86400s}}) {
    EXPECT_EQ(ParseDuration(c.text), c.expected) << c.text;
  }
}

TEST(IdleDuration, RefusesWhatIsNotOne) {
  // Refused: zero, a sign, more than a day ("25h", "86401s"), fractions, a unit with no number,
  // spaces, unknown units, and hour counts too large for their seconds to fit.
  for (const char* text : {"", "0", "0s", "-5m", "25h", "86401s", "1.5m", "m", "10 m", "10min",
                           "9223372036854775807h", "5124095576030431h", "99999999999999999999h"}) {
    EXPECT_THROW(ParseDuration(text), UsageError) << text;
  }
}

class IdleOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps the folder apart from other runs of the suite at the same moment.
    folder_ = fs::temp_directory_path() / ("idle-options-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // The space in the name checks that the path stays one argument throughout.
    player_ = folder_ / "my saver";
    std::ofstream(player_) << "#!/bin/sh\n";
    fs::permissions(player_, fs::perms::owner_all);
    // Exists but lacks the execute bit, so it must be rejected as a player.
    std::ofstream(folder_ / "plain") << "not executable\n";
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  fs::path player_;
};

TEST_F(IdleOptionsTest, RunTakesAfterThenThePlayerAndItsOwnArguments) {
  // Everything after the player belongs to the player, so the second "--after /s" is passed
  // through untouched.
  const IdleOptions options = ParseIdleOptions({"--after", "2s", player_, "--after", "/s"});
  EXPECT_EQ(options.mode, IdleOptions::Mode::kRun);
  EXPECT_EQ(options.after, 2s);
  EXPECT_EQ(options.command, (std::vector<std::string>{player_, "--after", "/s"}));
  // With no --after the wait is ten minutes; afterText keeps the duration as written in the
  // "--after=" form.
  EXPECT_EQ(ParseIdleOptions({player_}).after, 10min);
  EXPECT_EQ(ParseIdleOptions({"--after=90s", player_}).afterText, "90s");
}

TEST_F(IdleOptionsTest, PlayerFoundInPathOrByRelativePath) {
  const std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", ("/nonexistent:" + folder_.string()).c_str(), 1);
  EXPECT_EQ(ParseIdleOptions({"my saver"}).command[0], player_.string());
  ::setenv("PATH", oldPath.c_str(), 1);
  const fs::path oldCwd = fs::current_path();
  fs::current_path(folder_);
  // A relative path is resolved against the working directory into the absolute path.
  EXPECT_EQ(ParseIdleOptions({"./my saver"}).command[0], player_.string());
  fs::current_path(oldCwd);
}

TEST_F(IdleOptionsTest, InstallTakesAfterOnEitherSide) {
  // Unlike a run, an install accepts --after after the player too.
  for (const auto& arguments : {std::vector<std::string>{"--install", player_, "--after", "5m"},
                                {"--install", "--after", "5m", player_}}) {
    const IdleOptions options = ParseIdleOptions(arguments);
    EXPECT_EQ(options.mode, IdleOptions::Mode::kInstall);
    EXPECT_EQ(options.after, 5min);
    EXPECT_EQ(options.command, std::vector<std::string>{player_});
  }
}

TEST_F(IdleOptionsTest, BadArgumentsAreUsageErrors) {
  // No player, a missing or bad value, unknown options, missing, non-executable or unfound
  // players, and extra words after one-word modes.
  const std::vector<std::vector<std::string>> cases{
      {},
      {"--after", "2s"},
      {"--after"},
      {"--after", "soon", player_},
      {"--frobnicate", player_},
      {(folder_ / "missing").string()},
      {(folder_ / "plain").string()},
      {"no-such-player-anywhere"},
      {"--install"},
      {"--install", "--after", "2s"},
      {"--install", "--bogus", player_},
      {"--uninstall", "extra"},
      {"--status", player_},
      {"--version", "x"},
  };
  for (const auto& arguments : cases) {
    std::string line;
    for (const auto& argument : arguments) line += argument + ' ';
    EXPECT_THROW(ParseIdleOptions(arguments), UsageError) << line;
  }
}

TEST(IdleAutostart, ExecQuotesWhatTheDesktopEntrySpecReserves) {
  const std::string entry = AutostartEntry(
      "/usr/bin/showsaver-idle", {"--after", "10m", "/home/u/my saver", "50%", "a\"b$c`d\\e", ""});
  EXPECT_NE(entry.find("\nExec=/usr/bin/showsaver-idle --after 10m \"/home/u/my saver\" 50%% "
                       "\"a\\\\\"b\\\\$c\\\\`d\\\\\\\\e\" \"\"\n"),
            std::string::npos)
      << entry;
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n"));
}

TEST(IdleAutostart, InstallWritesAndUninstallRemovesUnderXdgConfigHome) {
  const fs::path config = fs::temp_directory_path() / ("idle-config-" + std::to_string(::getpid()));
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const fs::path path = InstallAutostart("/bin/showsaver-idle", {"/bin/saver"});
  EXPECT_EQ(path, config / "autostart" / "showsaver-idle.desktop");
  std::ifstream file(path);
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(text, AutostartEntry("/bin/showsaver-idle", {"/bin/saver"}));
  EXPECT_TRUE(UninstallAutostart());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(UninstallAutostart());
  ::unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(config);
}

}  // namespace

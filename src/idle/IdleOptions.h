#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// What the command line asks for. Parsing throws UsageError for anything it cannot take;
// the program then exits with status 2.
struct IdleOptions {
  enum class Mode { kRun, kInstall, kUninstall, kStatus, kHelp, kVersion };
  Mode mode = Mode::kRun;
  std::chrono::seconds after = std::chrono::minutes(10);
  std::string afterText = "10m";
  // The player and its arguments; the player as an absolute path.
  std::vector<std::string> command;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "90s", "10m", "1h", or a plain number of minutes; from one second to a day.
std::chrono::seconds ParseDuration(const std::string& text);

// The player as an absolute path: PATH is searched for a name without a slash.
std::string FindPlayer(const std::string& player);

IdleOptions ParseIdleOptions(const std::vector<std::string>& arguments);

extern const char* const kIdleUsage;

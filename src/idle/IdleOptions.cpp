/*
 * Parses showsaver-idle's command line into IdleOptions. ParseIdleOptions dispatches on the first
 * argument: --help, --version, --status and --uninstall take nothing else, and --install collects
 * a player with --after anywhere. Any other start is the run mode, where options come first and
 * everything from the player on is its command. ParseDuration turns DURATION into seconds, and
 * FindPlayer resolves the player to an absolute normalized path, so the command does not depend on
 * the working directory. Every bad argument throws UsageError.
 */
#include "idle/IdleOptions.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>

const char* const kIdleUsage = R"(usage:
  showsaver-idle [--after DURATION] PLAYER [ARG...]
                       start PLAYER each time the desktop has been idle for DURATION, unless
                       an application asks for no screen saver; wait for it to end
  showsaver-idle --install PLAYER [--after DURATION]
                       start showsaver-idle that way at every log-in (an autostart entry)
  showsaver-idle --uninstall      remove the autostart entry
  showsaver-idle --status         print the idle source, the idle time and the inhibitions
  showsaver-idle --help | --version

DURATION is 90s, 10m, 1h or a plain number of minutes (default 10m).
SHOWSAVER_LOG names a file to append a diagnostic log to.
)";

namespace {

// This is the upper bound of any DURATION; ParseDuration's lower bound is one second.
constexpr std::chrono::seconds kLongest = std::chrono::hours(24);

bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form answers false instead of throwing on a path it cannot read, and access
  // checks execute permission.
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Takes "--after D" or "--after=D" at arguments[index]; returns whether it did.
bool TakeAfter(const std::vector<std::string>& arguments, size_t& index, IdleOptions& options) {
  const std::string& argument = arguments[index];
  std::string value;
  if (argument == "--after") {
    // The next argument is taken whatever it looks like: "--after --x" takes "--x", which
    // ParseDuration then rejects.
    if (index + 1 >= arguments.size()) throw UsageError("--after needs a DURATION");
    value = arguments[++index];
  } else if (argument.starts_with("--after=")) {
    // 8 is the length of "--after="; a bare "--after=" leaves an empty value, which ParseDuration
    // rejects.
    value = argument.substr(8);
  } else {
    return false;
  }
  options.after = ParseDuration(value);
  // The text is kept as typed for the log and status, for example "90s" rather than the seconds.
  options.afterText = value;
  return true;
}

IdleOptions ParseInstall(const std::vector<std::string>& arguments) {
  IdleOptions options;
  options.mode = IdleOptions::Mode::kInstall;
  // --after is tried before anything else, even after the player. So "--install show -s --after
  // 5m" gives the command {show, -s} with after set to 5m, and a dash is refused only before the
  // player.
  for (size_t index = 1; index < arguments.size(); ++index) {
    if (TakeAfter(arguments, index, options)) continue;
    if (options.command.empty() && arguments[index].starts_with("-"))
      throw UsageError("unknown option '" + arguments[index] + "'");
    options.command.push_back(arguments[index]);
  }
  if (options.command.empty()) throw UsageError("--install needs a PLAYER");
  options.command[0] = FindPlayer(options.command[0]);
  return options;
}

IdleOptions ParseRun(const std::vector<std::string>& arguments) {
  IdleOptions options;
  size_t index = 0;
  // Only leading dash arguments are options. The first other argument is PLAYER, and everything
  // after it, --after included, belongs to the player. "--" ends the options early.
  for (; index < arguments.size() && arguments[index].starts_with("-"); ++index) {
    if (arguments[index] == "--") {
      ++index;
      break;
    }
    if (!TakeAfter(arguments, index, options))
      throw UsageError("unknown option '" + arguments[index] + "'");
  }
  if (index >= arguments.size()) throw UsageError("no PLAYER given");
  options.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(index), arguments.end());
  options.command[0] = FindPlayer(options.command[0]);
  return options;
}

IdleOptions Alone(const std::vector<std::string>& arguments, IdleOptions::Mode mode) {
  // For example, "--status now" throws, naming --status.
  if (arguments.size() > 1) throw UsageError(arguments[0] + " takes no arguments");
  IdleOptions options;
  options.mode = mode;
  return options;
}

}  // namespace

std::chrono::seconds ParseDuration(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  long long count = 0;
  // from_chars accepts a leading minus but no plus or space. "-5m" parses as -5 and fails the
  // range check, while "+5m" stops at its first character and is refused here.
  const auto [end, error] = std::from_chars(first, last, count);
  // Whatever follows the digits is the unit: "10m" gives 10 and "m", and "10" gives an empty unit,
  // which means minutes.
  const std::string unit(end, last);
  const std::string problem = "bad DURATION '" + text + "': ";
  if (error != std::errc() || end == first)
    throw UsageError(problem + "give a number with s, m or h after it, such as 90s, 10m or 1h");
  long long unitSeconds = 0;
  if (unit == "s")
    unitSeconds = 1;
  else if (unit == "m" || unit.empty())
    unitSeconds = 60;
  else if (unit == "h")
    unitSeconds = 3600;
  else
    throw UsageError(problem + "the unit is s, m or h");
  // Compared in the unit given, so that no product can overflow.
  if (count < 1 || count > kLongest.count() / unitSeconds)
    throw UsageError(problem + "it must be from 1s to 24h");
  return std::chrono::seconds(count * unitSeconds);
}

std::string FindPlayer(const std::string& player) {
  // A name with a slash is a path, relative to the working directory, and PATH is not searched.
  if (player.find('/') != std::string::npos) {
    if (!IsExecutableFile(player)) throw UsageError("'" + player + "' is not an executable file");
    return std::filesystem::absolute(player).lexically_normal().string();
  }
  const char* path = std::getenv("PATH");
  // An unset PATH gives no folders, so only a name with a slash can then be found.
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate =
        std::filesystem::path(folder.empty() ? "." : folder) / player;
    if (IsExecutableFile(candidate))
      return std::filesystem::absolute(candidate).lexically_normal().string();
  }
  throw UsageError("'" + player + "' is not found in PATH");
}

IdleOptions ParseIdleOptions(const std::vector<std::string>& arguments) {
  // An empty command line is the run mode with no player, so it gets the same message.
  if (arguments.empty()) throw UsageError("no PLAYER given");
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h") return Alone(arguments, IdleOptions::Mode::kHelp);
  if (first == "--version") return Alone(arguments, IdleOptions::Mode::kVersion);
  if (first == "--status") return Alone(arguments, IdleOptions::Mode::kStatus);
  if (first == "--uninstall") return Alone(arguments, IdleOptions::Mode::kUninstall);
  if (first == "--install") return ParseInstall(arguments);
  // A first argument such as --after or -- is not a mode switch and goes to ParseRun.
  return ParseRun(arguments);
}

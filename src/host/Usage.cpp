/*
 * Answers the switches that ask for information rather than a show. A first argument of exactly
 * --help or -h writes the fixed usage text, and --version writes the version and the show path
 * that the executable's trailer names. Any other first argument returns false and goes on to be
 * parsed as a screen-saver switch.
 */
#include "host/Usage.h"

#include <ostream>

#include "platform/Errors.h"
#include "showdata/PlayerTrailer.h"

namespace {

constexpr const char* kUsage = R"(usage: showsaver [/s | /p WINDOW | /c]
       showsaver --window-id WINDOW
       showsaver --help | --version

Plays the show that this player copy names (mkshow build makes copies) on every monitor.

  (nothing), /s, or any other argument   play full screen on every monitor
  /p WINDOW                              play a preview inside the X window WINDOW (decimal)
  /c                                     bring up the configuration tool
  --window-id WINDOW, -window-id WINDOW  XScreenSaver's way: play the whole show inside the X
                                         window WINDOW (0x... or decimal)
  -h, --help                             print this text
  --version                              print the version and the show this copy plays

Only the first two characters of a screen-saver switch count, in any letter case.

Environment:
  XSCREENSAVER_WINDOW           set by XScreenSaver: play inside that window (as --window-id)
  SHOWSAVER_LOG                 append a diagnostic log to this file
  SHOWSAVER_POWEROFF_COMMAND    the idle shutdown runs this command instead of powering off
  XDG_CONFIG_HOME, XDG_CONFIG_DIRS   where vornhelm.conf names the configuration tool
  XDG_CACHE_HOME                where prepared pictures go when the show's folder is read-only

SIGTERM, SIGINT and SIGHUP end the show and delete its temporary files.
)";

// The show-data file the copy's trailer names; empty for a player that names none.
std::string ShowOf(const std::string& executable) {
  try {
    // Any Exception from reading the trailer becomes an empty path, so --version still succeeds on
    // a player with no show.
    return ReadPlayerTrailer(executable).ShowPath;
  } catch (const Exception&) {
    return {};
  }
}

}  // namespace

bool AnswerUsageSwitch(const std::vector<std::string>& arguments, const std::string& executable,
                       std::ostream& out) {
  // No arguments at all means the plain full-screen start, which is not an information switch.
  if (arguments.empty()) return false;
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    out << kUsage;
    return true;
  }
  // --version must be the whole first argument, so "--versions" returns false here.
  if (arguments[0] != "--version") return false;
  out << "showsaver " << SHOWSAVER_VERSION << "\n";
  const std::string show = ShowOf(executable);
  // An empty path prints the hint to make a copy instead of an empty show name.
  out << "show: " << (show.empty() ? "none (make a player copy with mkshow build)" : show) << "\n";
  return true;
}

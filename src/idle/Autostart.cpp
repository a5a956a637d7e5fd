/*
 * Writes and removes the XDG autostart entry for showsaver-idle. AutostartPath picks the folder,
 * and AutostartEntry builds the text, quoting each argument for the Exec key and then escaping the
 * line as a string value. InstallAutostart writes that text to a side file and renames it over any
 * old entry. UninstallAutostart deletes the entry.
 */
#include "idle/Autostart.h"

#include <cstdlib>
#include <fstream>

#include "platform/Errors.h"

namespace {

// One argument of an Exec key: quoted when it holds a reserved character, with a backslash
// before each double quote, backquote, dollar sign and backslash inside the quotes; % doubled.
std::string ExecArgument(const std::string& argument) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  // An argument is quoted when it is empty or holds a reserved character. For example, "my show"
  // becomes "\"my show\"", 50% stays unquoted as 50%%, and an empty argument becomes "" so it
  // still counts as one argument.
  const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
  std::string text = quote ? "\"" : "";
  for (char c : argument) {
    // These four characters keep a special meaning inside double quotes, so each gets a backslash:
    // a$b becomes "a\$b".
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) text += '\\';
    // % is doubled whether or not the argument is quoted, because the Exec key reads % as the
    // start of a field code.
    if (c == '%') text += '%';
    text += c;
  }
  return quote ? text + '"' : text;
}

// A string value of a desktop entry escapes its own backslashes (and cannot hold a newline).
std::string EntryValue(const std::string& text) {
  std::string value;
  for (char c : text) {
    if (c == '\\')
      value += "\\\\";
    else if (c == '\n')
      value += "\\n";
    else
      value += c;
  }
  return value;
}

}  // namespace

std::filesystem::path AutostartPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path folder;
  // A relative XDG_CONFIG_HOME is ignored, and the HOME default is used instead.
  if (config != nullptr && *config == '/')
    folder = config;
  else if (home != nullptr && *home != '\0')
    folder = std::filesystem::path(home) / ".config";
  else
    throw EInvalidOperation("Neither XDG_CONFIG_HOME nor HOME is set");
  return folder / "autostart" / "showsaver-idle.desktop";
}

std::string AutostartEntry(const std::string& daemon, const std::vector<std::string>& arguments) {
  // Two escapes apply in this order. The argument a$b becomes "a\$b" in the Exec text, then
  // EntryValue doubles the backslash, so the file holds "a\\$b".
  std::string exec = ExecArgument(daemon);
  for (const std::string& argument : arguments) exec += ' ' + ExecArgument(argument);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Screen-saver show on idle\n"
         "Comment=Starts a show when the desktop has been idle\n"
         "Exec=" +
         EntryValue(exec) +
         "\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::filesystem::path InstallAutostart(const std::string& daemon,
                                       const std::vector<std::string>& arguments) {
  const std::filesystem::path path = AutostartPath();
  std::error_code error;
  // The error is not checked here. If the folder cannot be made, opening the side file fails and
  // the flush check below throws.
  std::filesystem::create_directories(path.parent_path(), error);
  // Writing to a side file and renaming it leaves any old entry whole if the write fails.
  const std::filesystem::path temporary = path.string() + ".new";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << AutostartEntry(daemon, arguments);
    // A stream that never opened also fails flush, so a file that cannot be opened throws here.
    if (!file.flush()) throw EFCreateError("Cannot create file \"" + temporary.string() + "\"");
  }
  std::filesystem::rename(temporary, path, error);
  if (error)
    throw EFCreateError("Cannot create file \"" + path.string() + "\": " + error.message());
  return path;
}

bool UninstallAutostart() {
  std::error_code error;
  // remove answers false with no error when there is no entry, and that becomes the false result.
  const bool removed = std::filesystem::remove(AutostartPath(), error);
  if (error)
    throw EOSError("Cannot remove \"" + AutostartPath().string() + "\": " + error.message());
  return removed;
}

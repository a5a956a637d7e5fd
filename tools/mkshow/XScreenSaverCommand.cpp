// mkshow xscreensaver: makes a show one of XScreenSaver's screen savers. It writes a player copy
// named showsaver-NAME, the settings file xscreensaver-settings reads for it, and prints the
// entry for the programs list of ~/.xscreensaver.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "Commands.h"
#include "Options.h"
#include "showdata/SaverBase.h"

namespace fs = std::filesystem;

namespace {

// Thrown as the message whenever the command is not given exactly one operand.
constexpr const char* kUsage =
    "xscreensaver takes SHOW.dat [--name NAME] [--label TEXT] [--bin-dir DIR] "
    "[--config-dir DIR] [--player PATH]";
constexpr const char* kConfigDir = "/usr/share/xscreensaver/config";

// Holds the option values as given; ReadOptions fills in the name, label and binDir defaults.
struct Options {
  std::string show;
  std::string name;
  std::string label;
  std::string binDir;
  std::string configDir;  // empty: kConfigDir, when it can be written
  std::string player;
};

Options ReadOptions(const Arguments& args, const std::string& selfPath) {
  // Every option takes a value, and none is repeatable, so giving one twice is a usage error.
  const ParsedOptions parsed = ParseOptions(
      args, {{"name", true}, {"label", true}, {"bin-dir", true}, {"config-dir", true}, {"player", true}});
  if (parsed.operands.size() != 1) throw UsageError(kUsage);
  Options options{parsed.operands[0],      parsed.Value("name"),       parsed.Value("label"),
                  parsed.Value("bin-dir"), parsed.Value("config-dir"),
                  parsed.Value("player", DefaultPlayer(selfPath))};
  // The label goes into one line of the programs entry and into an XML attribute, so control
  // characters such as a newline or tab are refused.
  if (std::any_of(options.label.begin(), options.label.end(),
                  [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
    throw UsageError("--label may not hold control characters");
  // For "/shows/My Show.dat" the stem is "My Show", which becomes the default for both name and
  // label.
  const fs::path stem = fs::path(options.show).stem();
  if (options.name.empty()) options.name = stem.string();
  if (options.label.empty()) options.label = stem.string();
  if (options.binDir.empty()) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') throw UsageError("HOME is not set: give --bin-dir");
    options.binDir = std::string(home) + "/.local/bin";
  }
  return options;
}

// name in lower-case ASCII letters and digits, other runs of characters turned into one '-'.
std::string ProgramName(const std::string& name) {
  std::string result;
  for (const char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (alnum)
      result += c;
    else if (c >= 'A' && c <= 'Z')
      result += static_cast<char>(c - 'A' + 'a');
    else if (!result.empty() && result.back() != '-')
      result += '-';
  }
  while (!result.empty() && result.back() == '-') result.pop_back();
  return "showsaver-" + (result.empty() ? std::string("show") : result);
}

// Single quotes pass through unchanged, which holds up because every attribute this file writes is
// in double quotes.
std::string XmlEscaped(const std::string& text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

std::string Counted(int count, const std::string& one, const std::string& many) {
  // Counted(1, ...) gives "1 picture"; any other count, zero included, takes the plural.
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the show plays, in a sentence.
std::string ShowDescription(const TSaverBase& saver, const std::string& label,
                            const fs::path& show) {
  static const char* const kKinds[][2] = {{"picture", "pictures"},
                                          {"Flash movie", "Flash movies"},
                                          {"video", "videos"},
                                          {"web page", "web pages"}};
  // Kind values of 4 and above fall back to the picture words; the other values pick their row of
  // kKinds.
  const int kind = saver.ShowKind() < 4 ? saver.ShowKind() : 0;
  std::ostringstream text;
  text << "Plays the show \"" << label
       << "\": " << Counted(saver.ItemCount(), kKinds[kind][0], kKinds[kind][1]);
  // For example: Plays the show "Holiday": 12 pictures, 5 seconds each, over 1 music file.
  if (kind == ikPicture) text << ", " << saver.ShowSeconds() << " seconds each";
  if (saver.MusicCount() > 0)
    text << ", over " << Counted(saver.MusicCount(), "music file", "music files");
  text << ".\n\nShow file: " << show.string() << "\nMade with mkshow.";
  return text.str();
}

std::vector<unsigned char> SettingsXml(const std::string& program, const std::string& label,
                                       const std::string& description) {
  // The --root argument makes XScreenSaver run the player on its root window; the program name,
  // label and description are all escaped.
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<screensaver name=\"" +
                          XmlEscaped(program) + "\" _label=\"" + XmlEscaped(label) +
                          "\">\n\n  <command arg=\"--root\"/>\n\n  <_description>\n" +
                          XmlEscaped(description) + "\n  </_description>\n</screensaver>\n";
  return {xml.begin(), xml.end()};
}

bool Writable(const fs::path& folder) {
  // access() checks the real user's rights, and a folder that does not exist fails the check.
  return ::access(folder.c_str(), W_OK) == 0;
}

void RequireWritableFolder(const fs::path& folder, const std::string& option) {
  if (!Writable(folder))
    throw UsageError("cannot write into " + folder.string() + ": give another " + option);
}

// The folder for the settings file, or none when the default folder cannot be written.
std::optional<fs::path> ConfigFolder(const Options& options) {
  // A folder given with --config-dir must be writable or the command fails; an unwritable default
  // folder only gives a warning, and the settings file is skipped.
  if (!options.configDir.empty()) {
    RequireWritableFolder(options.configDir, "--config-dir");
    return options.configDir;
  }
  if (Writable(kConfigDir)) return fs::path(kConfigDir);
  std::cerr << "mkshow: cannot write into " << kConfigDir
            << ", so XScreenSaver lists the show by the name in its programs entry (run as "
               "root, or give --config-dir, to write the settings file)\n";
  return std::nullopt;
}

// True when folder is one of the folders of $PATH.
bool OnPath(const fs::path& folder) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::error_code error;
  for (std::string entry; std::getline(folders, entry, ':');)
    if (!entry.empty() && fs::equivalent(entry, folder, error)) return true;
  return false;
}

}  // namespace

int XScreenSaverCommand(const Arguments& args, const std::string& selfPath) {
  const Options options = ReadOptions(args, selfPath);
  const fs::path show = fs::absolute(options.show).lexically_normal();
  TSaverBase saver;
  std::string folder;
  if (!saver.Open(show.string(), folder)) throw UsageError("not a show file: " + options.show);

  const std::string program = ProgramName(options.name);
  const fs::path binDir = fs::absolute(options.binDir).lexically_normal();
  // The folder is created first so that a new --bin-dir can pass the writability check.
  fs::create_directories(binDir);
  RequireWritableFolder(binDir, "--bin-dir");
  // The config folder is checked before the player copy is made, so a bad --config-dir fails
  // before anything is written.
  const std::optional<fs::path> configFolder = ConfigFolder(options);
  MakePlayerCopy(show.string(), (binDir / program).string(), options.player);
  std::cout << "Player copy: " << (binDir / program).string() << "\n";
  if (configFolder) {
    const fs::path xml = *configFolder / (program + ".xml");
    WriteFileAtomically(xml.string(), SettingsXml(program, options.label,
                                                  ShowDescription(saver, options.label, show)));
    std::cout << "Settings for xscreensaver-settings: " << xml.string() << "\n";
  }

  // The bare program name is enough when binDir is on PATH; otherwise the full path is used.
  const std::string command = OnPath(binDir) ? program : (binDir / program).string();
  std::string quotedLabel = options.label;  // a double quote would end the entry's name
  std::replace(quotedLabel.begin(), quotedLabel.end(), '"', '\'');
  // In X resource syntax, the literal \n separates list entries and the trailing backslash
  // continues the programs resource onto the next line.
  std::cout << "Add this line to the programs: list in ~/.xscreensaver:\n"
            << "  \"" << quotedLabel << "\"  " << command << " --root \\n\\\n";
  return 0;
}

/*
 * Runs mkshow's create command, which writes a show data file from options and item arguments.
 * Parse turns the options into a ShowData plus lists of items and music. ShowKind decides the
 * single item kind, from --kind or from the extensions of the given files and folder contents, and
 * Expand replaces each folder with its files of that kind. Item and Place record every file by its
 * own folder or relative to the show's folder. The finished ShowData is encoded and written
 * atomically to OUT.dat.
 */
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "Commands.h"
#include "Options.h"
#include "showdata/ShowItems.h"
#include "showdata/ShowWriter.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  // std::tolower needs values representable as unsigned char, hence the cast for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<TItemKind> KindByName(const std::string& name) {
  static const std::map<std::string, TItemKind> kinds = {
      {"picture", ikPicture}, {"flash", ikFlash}, {"video", ikVideo}, {"website", ikWebsite}};
  const auto found = kinds.find(Lower(name));
  if (found == kinds.end()) return std::nullopt;
  return found->second;
}

TItemKind KindOfItem(const std::string& item) {
  const std::optional<TItemKind> kind = KindByExtension(item);
  if (!kind) throw UsageError("cannot tell the kind of '" + item + "' from its extension; use --kind");
  return *kind;
}

const char* KindWord(TItemKind kind, std::size_t count) {
  static const char* const words[][2] = {
      {"picture", "pictures"}, {"Flash movie", "Flash movies"}, {"video", "videos"},
      {"web page", "web pages"}};
  // Rows are indexed by the kind's value, in the order picture, Flash, video, web page; count 1
  // picks the singular.
  return words[kind][count == 1 ? 0 : 1];
}

long Number(const std::string& text, const std::string& option, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number within low..high: "5s", "" and overflowing values are
  // rejected.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw UsageError(option + " needs a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + text + "'");
  return value;
}

std::uint8_t FitMode(const std::string& text) {
  static const std::map<std::string, std::uint8_t> modes = {
      {"center", 0}, {"centre", 0}, {"stretch", 1}, {"proportional", 2}};
  const auto found = modes.find(Lower(text));
  if (found != modes.end()) return found->second;
  // Names are matched first; otherwise the digits 0 to 2 are accepted, so "centre", "center" and
  // "0" all give 0.
  return static_cast<std::uint8_t>(Number(text, "--fit", 0, 2));
}

// "#rrggbb" as a Windows colour value: red in the low byte.
std::uint32_t Colour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#' ||
      !std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); }))
    throw UsageError("--background needs #rrggbb, not '" + text + "'");
  const auto rgb = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
  // Swaps red and blue: "#102030" becomes 0x302010.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

void ExitTriggers(const std::string& list, ShowData& show) {
  // All triggers are cleared first, so only the listed ones stay on and "none" leaves all three
  // off.
  show.exitOnMouseMove = show.exitOnClick = show.exitOnKey = false;
  if (list == "none") return;
  std::size_t start = 0;
  // The <= lets the word after the last comma be read; an empty word, as in "move," or an empty
  // list, fails as unknown.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string word = list.substr(start, comma - start);
    if (word == "move") show.exitOnMouseMove = true;
    else if (word == "click") show.exitOnClick = true;
    else if (word == "key") show.exitOnKey = true;
    else throw UsageError("--exit-on takes move, click, key or none, not '" + word + "'");
    start = comma + 1;
  }
}

void EffectGroups(const std::string& list, ShowData& show) {
  // "all" switches every group on; otherwise all start off and only the listed ranges are switched
  // on.
  show.effectGroups.fill(list == "all");
  if (list == "all") return;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string range = list.substr(start, comma - start);
    const std::size_t dash = range.find('-');
    const long first = Number(range.substr(0, dash), "--groups", 0, 29);
    // "3-7" sets groups 3 to 7 and "5" sets 5 alone; "7-3" fails because the end must be at least
    // the start, and "-3" fails on the empty start.
    const long last = dash == std::string::npos ? first : Number(range.substr(dash + 1), "--groups", first, 29);
    for (long g = first; g <= last; ++g) show.effectGroups[static_cast<std::size_t>(g)] = true;
    start = comma + 1;
  }
}

// Where a file is stored: its own folder and name, or its path relative to the show's folder.
FilePlacement Place(const std::string& file, bool absolute, const fs::path& showFolder) {
  if (!fs::is_regular_file(file)) throw UsageError("no such file: " + file);
  return PlaceFile(file, absolute, showFolder);
}

ShowItemData Item(const std::string& arg, TItemKind kind, bool absolute, const fs::path& showFolder) {
  if (kind == ikWebsite && (IsWebAddress(arg) || !fs::exists(arg))) return {kind, "", arg, ""};
  if (kind == ikWebsite) return {kind, "", "file://" + fs::absolute(arg).lexically_normal().string(), ""};
  const FilePlacement place = Place(arg, absolute, showFolder);
  // The extension keeps its leading dot, such as ".jpg".
  return {kind, place.folder, place.fileName, fs::path(arg).extension().string()};
}

struct Options {
  std::string out;
  ShowData show;
  std::optional<TItemKind> kind;
  bool recursive = false;
  std::vector<std::string> items;
  std::vector<std::string> music;
};

Options Parse(const Arguments& args) {
  const ParsedOptions parsed = ParseOptions(
      args, {{"kind", true}, {"fit", true}, {"seconds", true}, {"random"}, {"random-music"},
             {"exit-on", true}, {"close-button"}, {"shutdown", true}, {"background", true},
             {"mute-flash"}, {"absolute"}, {"groups", true}, {"preview-text", true},
             {"music", true, true}, {"recursive"}});
  Options o;
  // With no --groups every group is on.
  EffectGroups(parsed.Value("groups", "all"), o.show);
  if (parsed.Has("kind")) {
    o.kind = KindByName(parsed.Value("kind"));
    if (!o.kind) throw UsageError("--kind takes picture, flash, video or website");
  }
  if (parsed.Has("fit")) o.show.fitMode = FitMode(parsed.Value("fit"));
  if (parsed.Has("seconds"))
    o.show.showSeconds =
        static_cast<std::uint32_t>(Number(parsed.Value("seconds"), "--seconds", 1, 86400));
  o.show.randomOrder = parsed.Has("random");
  o.show.randomMusic = parsed.Has("random-music");
  if (parsed.Has("exit-on")) ExitTriggers(parsed.Value("exit-on"), o.show);
  o.show.closeButton = parsed.Has("close-button");
  if (parsed.Has("shutdown")) {
    o.show.shutdownEnabled = true;
    o.show.shutdownMinutes =
        static_cast<std::uint16_t>(Number(parsed.Value("shutdown"), "--shutdown", 1, 65535));
  }
  if (parsed.Has("background")) o.show.backColor = Colour(parsed.Value("background"));
  o.show.muteFlash = parsed.Has("mute-flash");
  o.show.absolutePaths = parsed.Has("absolute");
  o.show.previewText = parsed.Value("preview-text");
  o.recursive = parsed.Has("recursive");
  // Takes every value collected for --music.
  if (parsed.Has("music")) o.music = parsed.values.at("music");
  // The first operand is the output file and the rest are items; a show with no items is allowed.
  if (parsed.operands.empty()) throw UsageError("create needs OUT.dat");
  o.out = parsed.operands[0];
  o.items.assign(parsed.operands.begin() + 1, parsed.operands.end());
  return o;
}

// The kind of a show whose items are files and folders: --kind, or the one kind they hold.
TItemKind ShowKind(const Options& o, const std::vector<std::string>& folderFiles) {
  if (o.kind) return *o.kind;
  std::map<TItemKind, std::size_t> found;
  for (const auto& item : o.items)
    if (!fs::is_directory(item)) ++found[KindOfItem(item)];
  for (const auto& file : folderFiles)
    if (const auto kind = KindByExtension(file)) ++found[*kind];
  // No classifiable items gives ikPicture, and a single kind is used as it is. With several kinds
  // the map's order fixes the message, such as "2 pictures and 1 video".
  if (found.size() <= 1) return found.empty() ? ikPicture : found.begin()->first;
  std::string counts;
  for (const auto& [kind, count] : found)
    counts += (counts.empty() ? "" : " and ") + std::to_string(count) + " " + KindWord(kind, count);
  throw UsageError("a show holds items of one kind, and these are " + counts +
                   " (use --kind to choose one)");
}

// The items in order: files as given, folders expanded to their files of the show's kind. The
// folder files left out are counted on standard error.
std::vector<std::string> Expand(const Options& o, TItemKind kind, bool& fromFolders) {
  std::vector<std::string> items;
  fromFolders = false;
  for (const auto& item : o.items) {
    if (!fs::is_directory(item)) {
      items.push_back(item);
      continue;
    }
    fromFolders = true;
    std::vector<std::string> files;
    ListFolder(item, o.recursive, files);
    std::size_t skipped = 0;
    for (const auto& file : files) {
      // Files of another kind, or with no known extension, compare unequal and are counted as
      // skipped.
      if (KindByExtension(file) == kind)
        items.push_back(file);
      else
        ++skipped;
    }
    // For example "skipped 1 file that is not pictures" or "skipped 3 files that are not videos".
    if (skipped > 0)
      std::cerr << "mkshow: " << item << ": skipped " << skipped << " file"
                << (skipped == 1 ? "" : "s") << " that " << (skipped == 1 ? "is" : "are") << " not "
                << KindWord(kind, 2) << "\n";
  }
  return items;
}

}  // namespace

int CreateCommand(const Arguments& args) {
  Options o = Parse(args);
  const fs::path out = fs::absolute(o.out).lexically_normal();
  std::vector<std::string> folderFiles;
  for (const auto& item : o.items)
    if (fs::is_directory(item)) ListFolder(item, o.recursive, folderFiles);
  const TItemKind kind = ShowKind(o, folderFiles);
  bool fromFolders = false;
  const std::vector<std::string> items = Expand(o, kind, fromFolders);
  // Folders that yield nothing are an error, while a show given no item arguments at all is
  // written empty.
  if (fromFolders && items.empty())
    throw UsageError(std::string("the folders hold no ") + KindWord(kind, 2));
  o.show.showKind = kind;
  for (const auto& item : items)
    o.show.items.push_back(Item(item, kind, o.show.absolutePaths, out.parent_path()));
  for (const auto& track : o.music) {
    const FilePlacement place = Place(track, o.show.absolutePaths, out.parent_path());
    o.show.music.push_back({place.folder, place.fileName});
  }
  const auto bytes = EncodeShow(o.show);
  // The bytes are written atomically, so a failed write does not leave a partial file at the
  // output path.
  WriteFileAtomically(out.string(), {bytes.begin(), bytes.end()});
  return 0;
}

/*
 * Prints a show-data file, or the show that a player copy points to, as indented JSON on standard
 * output. InspectCommand checks the first three bytes to tell a show file from a player copy. For
 * a player copy it reads the trailer to find the show path and records it as "ShowPath". It then
 * opens the show with TSaverBase, sets its data folder, and adds the header fields and then the
 * item and music records; ordered_json keeps the keys in that order. Open failures and platform
 * exceptions end the command with status 1 and a message on standard error.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "Commands.h"
#include "platform/Errors.h"
#include "showdata/PlayerTrailer.h"
#include "showdata/SaverBase.h"

namespace {

// A missing file or one shorter than three bytes fails the read, so it counts as not starting with
// the signature.
bool StartsWithSignature(const std::string& path) {
  char start[3] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(start, 3) && std::string(start, 3) == "KRV";
}

using Json = nlohmann::ordered_json;

// The int{} conversions store the kind and fit mode as plain JSON numbers.
void AddHeader(Json& out, const TSaverBase& s) {
  out["Signature"] = s.Signature();
  out["ShowKind"] = int{s.ShowKind()};
  out["PreviewText"] = s.PreviewText();
  out["RandomOrder"] = s.RandomOrder();
  out["RandomMusic"] = s.RandomMusic();
  out["FitMode"] = int{s.FitMode()};
  out["ShowSeconds"] = s.ShowSeconds();
  out["ExitOnMouseMove"] = s.ExitOnMouseMove();
  out["ExitOnClick"] = s.ExitOnClick();
  out["ExitOnKey"] = s.ExitOnKey();
  out["CloseButton"] = s.CloseButton();
  out["ShutdownEnabled"] = s.ShutdownEnabled();
  out["ShutdownMinutes"] = s.ShutdownMinutes();
  out["BackColor"] = s.BackColor();
  out["MuteFlash"] = s.MuteFlash();
  out["ItemCount"] = s.ItemCount();
  out["MusicCount"] = s.MusicCount();
  out["AbsolutePaths"] = s.AbsolutePaths();
  Json groups = Json::array();
  // One boolean per effect group, so the array position is the group number.
  for (int g = 0; g < show_format::kEffectGroupCount; ++g) groups.push_back(s.EffectGroupOn(g));
  out["EffectGroups"] = groups;
  out["DataDir"] = s.DataDir();
}

void AddRecords(Json& out, const TSaverBase& s) {
  Json items = Json::array();
  // Records are listed in index order; a count of zero or less gives an empty array.
  for (int i = 0; i < s.ItemCount(); ++i)
    items.push_back({{"Kind", int{s.ItemKind(i)}},
                     {"Folder", s.ItemFolder(i)},
                     {"FileName", s.ItemFileName(i)},
                     {"Extension", s.ItemExtension(i)},
                     {"ItemPath", s.ItemPath(i)}});
  out["Items"] = items;
  Json music = Json::array();
  for (int i = 0; i < s.MusicCount(); ++i)
    music.push_back({{"Folder", s.MusicFolder(i)},
                     {"FileName", s.MusicFileName(i)},
                     {"MusicPath", s.MusicPath(i)}});
  out["Music"] = music;
}

}  // namespace

int InspectCommand(const Arguments& args) {
  if (args.size() != 1) throw UsageError("inspect takes one FILE");
  Json json = Json::object();
  // Starts as the argument made absolute; for a player copy it is replaced by the path stored in
  // its trailer, which may be empty.
  std::string showPath = std::filesystem::absolute(args[0]).string();
  try {
    if (!StartsWithSignature(args[0])) {
      showPath = ReadPlayerTrailer(args[0]).ShowPath;
      json["ShowPath"] = showPath;
    }
    TSaverBase saver;
    std::string folder;
    if (!saver.Open(showPath, folder)) {
      std::cerr << "File open Error: " << (showPath.empty() ? "no show named" : showPath) << "\n";
      return 1;
    }
    // The folder filled in by Open becomes the data directory that AddHeader reports as DataDir.
    saver.SetDataDir(folder);
    AddHeader(json, saver);
    AddRecords(json, saver);
  } catch (const Exception& error) {
    // Only the platform Exception type is caught here; any other exception passes to the caller.
    std::cerr << error.ClassName() << ": " << error.Message() << "\n";
    return 1;
  }
  // Paths from the file system need not be UTF-8: bytes that are not become U+FFFD, so the
  // output is always valid JSON.
  std::cout << json.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  return 0;
}

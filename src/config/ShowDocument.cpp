/*
 * Converts between show files and ShowDocument, the editor's form of a show. Loading reads a file
 * through TSaverBase into settings plus item and music entries, and each entry remembers how it
 * was stored. Encoding places every entry against the show's folder again and packs the result
 * with EncodeShow. Saving writes those bytes to a side file and renames it over the target. Adding
 * files expands folders, sorts them by kind and keeps the show to its one kind, answering a
 * message about what was left out.
 */
#include "config/ShowDocument.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Errors.h"
#include "showdata/PlayerTrailer.h"
#include "showdata/SaverBase.h"
#include "showdata/ShowItems.h"

namespace fs = std::filesystem;

namespace {

// The path made absolute; as it is when the current folder is gone.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  // Normalising removes "." and ".." parts, so a/b/../c.show becomes a/c.show, and folder
  // comparisons in Placed see equal paths as equal.
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

std::string FolderOfShow(const std::string& showPath) {
  return fs::path(Absolute(showPath)).parent_path().string();
}

ShowDocument FromSaver(const TSaverBase& saver, const std::string& showPath) {
  ShowDocument document;
  ShowData& s = document.settings;
  s.showKind = saver.ShowKind();
  s.previewText = saver.PreviewText();
  s.randomOrder = saver.RandomOrder();
  s.randomMusic = saver.RandomMusic();
  s.fitMode = saver.FitMode();
  s.showSeconds = saver.ShowSeconds();
  s.exitOnMouseMove = saver.ExitOnMouseMove();
  s.exitOnClick = saver.ExitOnClick();
  s.exitOnKey = saver.ExitOnKey();
  s.closeButton = saver.CloseButton();
  s.shutdownEnabled = saver.ShutdownEnabled();
  s.shutdownMinutes = saver.ShutdownMinutes();
  s.backColor = saver.BackColor();
  s.muteFlash = saver.MuteFlash();
  s.absolutePaths = saver.AbsolutePaths();
  for (int g = 0; g < show_format::kEffectGroupCount; ++g)
    s.effectGroups[static_cast<std::size_t>(g)] = saver.EffectGroupOn(g);

  const std::string folder = FolderOfShow(showPath);
  for (int i = 0; i < saver.ItemCount(); ++i) {
    const ShowItemData item{saver.ItemKind(i), saver.ItemFolder(i), saver.ItemFileName(i),
                            saver.ItemExtension(i)};
    // Each entry keeps its stored record along with the folder and absolute setting it was read
    // under, so Placed can reuse it while neither has changed.
    document.items.push_back({saver.ItemPath(i), ShowEntry::Record{item, folder, s.absolutePaths}});
  }
  for (int i = 0; i < saver.MusicCount(); ++i) {
    // Music has no kind of its own: it is recorded as ikPicture with an empty extension, the same
    // kind EncodeShowDocument passes to Placed for music.
    const ShowItemData item{ikPicture, saver.MusicFolder(i), saver.MusicFileName(i), ""};
    document.music.push_back(
        {saver.MusicPath(i), ShowEntry::Record{item, folder, s.absolutePaths}});
  }
  return document;
}

bool ReadShow(const std::string& path, TSaverBase& saver) {
  std::string folder;
  if (!saver.Open(path, folder)) return false;
  saver.SetDataDir(folder);
  return true;
}

ShowItemData Placed(const ShowEntry& entry, std::uint8_t kind, bool absolute,
                    const std::string& showFolder) {
  // Stored data is reused only when both the show's folder and the absolute setting match how it
  // was read; moving the show or switching the setting places the file again.
  if (entry.record && entry.record->showFolder == showFolder && entry.record->absolute == absolute)
    return entry.record->item;
  // A web item keeps its whole address as the file name, with no folder or extension.
  if (kind == ikWebsite) return {kind, "", entry.path, ""};
  const FilePlacement place = PlaceFile(entry.path, absolute, showFolder);
  return {kind, place.folder, place.fileName, fs::path(entry.path).extension().string()};
}

// Files of the folders given, in natural order; the other paths as they are.
std::vector<std::string> Expand(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    // Web addresses are never looked up on disk; a folder is replaced by the files ListFolder
    // lists for it.
    if (!IsWebAddress(path) && fs::is_directory(path))
      ListFolder(path, false, files);
    else
      files.push_back(path);
  }
  return files;
}

std::string Counts(const std::map<std::uint8_t, std::size_t>& counts) {
  std::string text;
  for (const auto& [kind, count] : counts)
    text += (text.empty() ? "" : " and ") + std::to_string(count) + " " + KindWord(kind, count);
  return text;
}

}  // namespace

std::string KindWord(std::uint8_t kind, std::size_t count) {
  static const char* const words[][2] = {{"picture", "pictures"},
                                         {"Flash movie", "Flash movies"},
                                         {"video", "videos"},
                                         {"web page", "web pages"}};
  // Kinds beyond ikWebsite use the picture words, and any count other than 1, zero included, takes
  // the plural.
  return words[kind <= ikWebsite ? kind : std::uint8_t{ikPicture}][count == 1 ? 0 : 1];
}

ShowDocument NewShowDocument() {
  ShowDocument document;
  // A new show starts with every effect group on; all other settings keep ShowData's defaults.
  document.settings.effectGroups.fill(true);
  return document;
}

ShowDocument LoadShowDocument(const std::string& path, std::string& showPath) {
  TSaverBase saver;
  showPath = Absolute(path);
  // When path is not show data, the player trailer is read for the show it names.
  if (!ReadShow(showPath, saver)) {
    // Not a show-data file: perhaps a player copy naming one.
    const std::string named = ReadPlayerTrailer(path).ShowPath;
    // An empty trailer path stays empty, so the check below rejects it.
    showPath = named.empty() ? named : Absolute(named);
    TSaverBase shown;
    if (showPath.empty() || !ReadShow(showPath, shown))
      throw EReadError("\"" + path + "\" is neither a show nor a player copy that names one");
    // showPath now names the show the copy points to, so the caller edits and saves that file, not
    // the player copy.
    return FromSaver(shown, showPath);
  }
  return FromSaver(saver, showPath);
}

std::vector<std::uint8_t> EncodeShowDocument(const ShowDocument& document,
                                             const std::string& showPath) {
  ShowData show = document.settings;
  const std::string folder = FolderOfShow(showPath);
  for (const ShowEntry& entry : document.items)
    show.items.push_back(Placed(entry, show.showKind, show.absolutePaths, folder));
  for (const ShowEntry& entry : document.music) {
    const ShowItemData placed = Placed(entry, ikPicture, show.absolutePaths, folder);
    show.music.push_back({placed.folder, placed.fileName});
  }
  return EncodeShow(show);
}

void SaveShowDocument(const ShowDocument& document, const std::string& path) {
  const std::vector<std::uint8_t> bytes = EncodeShowDocument(document, path);
  // The old file is replaced only after every byte has been written and flushed to the side file.
  const std::string temporary = path + ".saving";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw EWriteError("Cannot write file \"" + path + "\".");
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    throw EWriteError("Cannot write file \"" + path + "\". " + error.message());
  }
}

std::string AddItemFiles(ShowDocument& document, const std::vector<std::string>& paths) {
  const std::vector<std::string> files = Expand(paths);
  std::map<std::uint8_t, std::size_t> found;
  std::size_t unknown = 0;
  for (const std::string& file : files) {
    if (const auto kind = KindByExtension(file))
      ++found[*kind];
    else
      ++unknown;
  }
  std::string message;
  if (unknown > 0)
    message = std::to_string(unknown) + (unknown == 1 ? " file is" : " files are") +
              " of no kind a show can play.";
  // An empty show takes its kind from what is added, so a mix of kinds is refused whole: nothing
  // is added, and the note about unknown files is dropped.
  if (document.items.empty() && found.size() > 1)
    return "A show holds items of one kind, and these are " + Counts(found) +
           ". Add one kind at a time.";
  if (document.items.empty() && found.size() == 1)
    document.settings.showKind = found.begin()->first;
  const std::uint8_t kind = document.settings.showKind;
  std::map<std::uint8_t, std::size_t> skipped;
  for (const std::string& file : files) {
    const auto fileKind = KindByExtension(file);
    if (!fileKind) continue;
    if (*fileKind != kind) {
      ++skipped[*fileKind];
      continue;
    }
    const bool address = IsWebAddress(file);
    const std::string path = address ? file : Absolute(file);
    document.items.push_back(
        {kind == ikWebsite && !address ? "file://" + path : path, std::nullopt});
  }
  if (!skipped.empty())
    message += (message.empty() ? "" : " ") + std::string("This show holds ") + KindWord(kind, 2) +
               ", and a show holds items of one kind: " + Counts(skipped) + " left out.";
  return message;
}

void AddMusicFiles(ShowDocument& document, const std::vector<std::string>& paths) {
  // Music is added without any kind check; folders expand just as they do for items.
  for (const std::string& file : Expand(paths))
    document.music.push_back({Absolute(file), std::nullopt});
}

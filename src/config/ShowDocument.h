#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "showdata/ShowWriter.h"

// One item or music file of a show being edited: the file as this system opens it (or a web
// address), and the record it was read from, kept as it was for as long as it still fits: while
// the show stays in the same folder with the same kind of paths.
struct ShowEntry {
  struct Record {
    ShowItemData item;  // music uses folder and fileName only
    std::string showFolder;
    bool absolute = false;
  };
  std::string path;
  std::optional<Record> record;
};

// A show as the configuration tool edits it: the header settings as in ShowData (its items and
// music lists unused), and the entries.
struct ShowDocument {
  ShowData settings;
  std::vector<ShowEntry> items;
  std::vector<ShowEntry> music;
};

// A new show as the tool offers it: pictures, every effect group on.
ShowDocument NewShowDocument();

// Reads a show-data file, or the show a player copy names in its trailer; showPath is set to
// the show-data file read. Throws EReadError when the file is neither (or its show cannot be
// found), EFOpenError when it cannot be opened.
ShowDocument LoadShowDocument(const std::string& path, std::string& showPath);

// The bytes of the show saved at showPath: entries whose record still fits are written as read,
// the others are placed as mkshow places them. Throws ERangeError when a text does not fit.
std::vector<std::uint8_t> EncodeShowDocument(const ShowDocument& document,
                                             const std::string& showPath);

// Writes the show to path through a temporary file beside it, so that a failure leaves any
// file there as it was. Throws EFCreateError or EWriteError, and ERangeError as above.
void SaveShowDocument(const ShowDocument& document, const std::string& path);

// Adds files and folders (a folder's files in natural order) and web addresses as items,
// keeping to the show's one kind: an empty show takes the kind of what is added, when that is
// one kind. Answers what was left out and why, or nothing when everything was added.
std::string AddItemFiles(ShowDocument& document, const std::vector<std::string>& paths);
// Adds music files, and the files of folders in natural order.
void AddMusicFiles(ShowDocument& document, const std::vector<std::string>& paths);

// "picture" or "pictures", and so on.
std::string KindWord(std::uint8_t kind, std::size_t count);

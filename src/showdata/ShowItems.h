#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "showdata/ShowFormat.h"

// What the authoring tools share about the files that become a show's items and music.

// A web address rather than a file: http, https, file or about, in any case.
bool IsWebAddress(const std::string& item);

// The kind an item's extension (or address) tells, without regard to case; none for an
// unknown extension.
std::optional<TItemKind> KindByExtension(const std::string& item);

// Names in natural order: runs of digits compare as numbers ("IMG_2" before "IMG_10"), letters
// without regard to case; names equal so far compare as they are.
bool NaturalLess(const std::string& a, const std::string& b);

// The files of folder in natural order, and those of its sub-folders where recursive. Hidden
// files and the player's own temporary files are never listed.
void ListFolder(const std::filesystem::path& folder, bool recursive,
                std::vector<std::string>& files);

// Where a file is stored in a show kept in showFolder: its own folder (ending with a separator)
// and name, or no folder and its path relative to showFolder.
struct FilePlacement {
  std::string folder;
  std::string fileName;
};
FilePlacement PlaceFile(const std::string& file, bool absolute,
                        const std::filesystem::path& showFolder);

#pragma once

#include <string>

class TSaverBase;
class TTempFiles;

// The silent copies of a show's Flash movies: "tmpflash000" + index + extension in the
// temporary-file folder, made once per run and reused whenever their item comes again. The
// temporary files keep them and delete them at the end.
class TFlashManager {
 public:
  explicit TFlashManager(TTempFiles& files) : files_(files) {}

  // The file the Flash control plays for item index: the item's own file when the show keeps
  // Flash sounds or the movie is neither "FWS" nor "CWS" (then the control is muted instead),
  // otherwise the silent copy. Errors of PreparedSwf propagate; an item extension other than a
  // dot and letters or digits raises EFCreateError, as the copy cannot be named; a failed copy
  // leaves no file.
  std::string GetFile(const TSaverBase& saver, int index);

 private:
  TTempFiles& files_;
};

// The copy's name for item index with the given extension in folder.
std::string FlashCopyName(const std::string& folder, int index, const std::string& extension);

#pragma once

#include <string>

#include "raster/Bitmap.h"
#include "raster/Geometry.h"

class TSaverBase;
class TTempFiles;

// The prepared pictures of a show window: every picture is prepared once, at the client size it
// is given (the window's, in the device pixels of its screen), and kept as a BMP file named after
// its item index among the window's temporary files.
//
// Several windows share the work folder and the names. A file the window's temporary files did
// not make in this run is replaced before its name is used, so a window rebuilds at its own size
// a file that another window made; a file they made is used again as it stands.
class TPicManager {
 public:
  void SetClientRect(const Rect& rect) { clientRect_ = rect; }

  // The prepared file of item index among files, made when needed. Raises the loader's errors
  // for a picture that cannot be loaded, and EFCreateError or EWriteError when the file cannot
  // be written; nothing is recorded then.
  std::string GetFile(TTempFiles& files, const TSaverBase& saver, int index) const;
  // Loads source and fits it to the client rectangle by the show's fit mode on its colour.
  Bitmap Prepare(const std::string& source, const TSaverBase& saver) const;
  // Prepares source and saves it as BMP under target.
  void MakeFile(const std::string& source, const std::string& target,
                const TSaverBase& saver) const;

  const Rect& ClientRect() const { return clientRect_; }

 private:
  Rect clientRect_;
};

// The name of the prepared file of item index in folder (which ends in a separator).
std::string PreparedPictureName(const std::string& folder, int index);

/*
 * Prepares show pictures as BMP files. The picture is loaded with a reduction chosen from its
 * upright size and the client rectangle. It is then fitted by the show's mode on its background
 * colour and written out, either to a numbered temporary file or to a given target.
 */
#include "players/picture/PicManager.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "players/TempFiles.h"
#include "players/picture/BmpWriter.h"
#include "players/picture/FitBitmap.h"
#include "players/picture/PictureFile.h"
#include "showdata/SaverBase.h"

std::string PreparedPictureName(const std::string& folder, int index) {
  // The index is not padded. For example, folder "/w/" and index 12 give "/w/tmppic00012.bmp".
  return folder + "tmppic000" + std::to_string(index) + ".bmp";
}

std::string TPicManager::GetFile(TTempFiles& files, const TSaverBase& saver, int index) const {
  const std::string name = PreparedPictureName(files.Folder(), index);
  std::error_code ignored;
  // A file is reused only when these temporary files made it in this run and it is still on disk.
  // Otherwise it is rebuilt, replacing any file another window left.
  if (files.Made(name) && std::filesystem::exists(name, ignored)) return name;
  files.Make(name,
             [&](std::FILE* out) { return WriteBmp(Prepare(saver.ItemPath(index), saver), out); });
  return name;
}

Bitmap TPicManager::Prepare(const std::string& source, const TSaverBase& saver) const {
  const int mode = saver.FitMode();
  Bitmap bitmap =
      LoadPicture(source, [&](Size upright) { return FitReduction(upright, clientRect_, mode); });
  FitBitmap(bitmap, clientRect_, mode, saver.BackColor());
  return bitmap;
}

void TPicManager::MakeFile(const std::string& source, const std::string& target,
                           const TSaverBase& saver) const {
  SaveBmp(Prepare(source, saver), target);
}

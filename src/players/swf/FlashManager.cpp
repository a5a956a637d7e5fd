/*
 * Chooses the file the Flash control plays for a show item: the item's own file, or a silent copy
 * made from it with PreparedSwf and written once through the temporary files under the
 * FlashCopyName name, then reused while it stays on disk.
 */
#include "players/swf/FlashManager.h"

#include <filesystem>
#include <system_error>

#include "platform/Errors.h"
#include "players/TempFiles.h"
#include "players/swf/PrepareSwf.h"
#include "players/swf/SwfFile.h"
#include "showdata/SaverBase.h"
#include "showdata/ShowPaths.h"

std::string FlashCopyName(const std::string& folder, int index, const std::string& extension) {
  // The index is not padded: folder "/f", index 3 and ".swf" give "/f/tmpflash0003.swf", and index
  // 12 gives "/f/tmpflash00012.swf".
  return NormalizePath(folder + "/tmpflash000" + std::to_string(index) + extension);
}

std::string TFlashManager::GetFile(const TSaverBase& saver, int index) {
  if (!saver.MuteFlash()) return saver.ItemPath(index);
  const std::string extension = saver.ItemExtension(index);
  const std::string name = FlashCopyName(files_.Folder(), index, extension);
  if (!IsPlainExtension(extension)) {
    throw EFCreateError("Cannot create file \"" + name +
                        "\". The item's extension is not a dot followed by letters or digits");
  }
  std::error_code ignored;
  // Both checks are needed, so a copy made earlier but since deleted is written again; a failed
  // existence check counts as missing.
  if (files_.Made(name) && std::filesystem::exists(name, ignored)) return name;
  const auto copy = PreparedSwf(ReadWholeFile(saver.ItemPath(index)));
  if (!copy) return saver.ItemPath(index);
  files_.Make(name, [&copy](std::FILE* out) {
    return std::fwrite(copy->data(), 1, copy->size(), out) == copy->size();
  });
  return name;
}

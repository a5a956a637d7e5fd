#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The temporary files of one show window: prepared pictures and silent Flash copies.
//
// They go into the show's folder when a file can be created there, else into this show's folder
// under the user's cache folder ($XDG_CACHE_HOME, or ~/.cache), else into a private folder of
// this window under $XDG_RUNTIME_DIR or /tmp, which goes with the files.
//
// A file is written whole under a unique name of its own and then renamed over its final name,
// so no other process on the same folder (one per monitor) ever reads it half-written, and
// nothing is written through a link or into a file another process made. Every file made, and
// every file being written, is also listed process-wide for DeleteEveryTempFile.
class TTempFiles {
 public:
  TTempFiles() = default;
  // DeleteAll.
  ~TTempFiles();
  TTempFiles(const TTempFiles&) = delete;
  TTempFiles& operator=(const TTempFiles&) = delete;

  // Chooses the folder for the show in showFolder. Raises EFCreateError when not even a private
  // folder can be made.
  void SetFolder(const std::string& showFolder);
  // The chosen folder, ending in a separator; empty before SetFolder.
  const std::string& Folder() const { return folder_; }

  // Makes the file name (a path in Folder()) with what write puts into its stream; write returns
  // false when it could not write everything. A file already at name is unlinked first. Raises
  // EFCreateError when the file cannot be created and EWriteError when it cannot be written
  // whole; nothing is left behind or recorded then. Errors write raises propagate the same way.
  void Make(const std::string& name, const std::function<bool(std::FILE*)>& write);
  // True when this manager made name and has not deleted it since.
  bool Made(const std::string& name) const;
  // The files made, in the order they were first made.
  const std::vector<std::string>& Files() const { return files_; }
  // Deletes the files made and the private folder.
  void DeleteAll();

 private:
  std::string folder_;
  std::string privateFolder_;
  std::vector<std::string> files_;
};

// True for an item extension that may end a file name: a dot followed by letters or digits.
bool IsPlainExtension(std::string_view extension);

// Deletes every temporary file of the process, finished or being written, and every private
// folder. The manager's lists stay as they are, and no file can be made afterwards: this is the
// last thing before the process ends at once. Safe from any thread.
void DeleteEveryTempFile();

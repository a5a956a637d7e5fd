#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// True when path names a regular file (after following links). Asks the file system only: a
// named pipe or device is never opened by asking.
inline bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What reading a file whole came to. Each reader raises the error class its format calls for.
enum class TFileFailure {
  None,
  Open,        // it does not exist or cannot be opened (reason: the system's text)
  NotRegular,  // a folder, a named pipe, a device...
  TooLarge,    // larger than the reader's limit: nothing was read
  Read,        // a read failed (reason: the system's text)
  Short,       // the file ended before its size: bytes holds what it still had
};

struct TFileContents {
  std::vector<std::uint8_t> bytes;
  TFileFailure failure = TFileFailure::None;
  std::string reason;
};

// Reads the regular file at path whole. Anything else is refused before it is opened, and again
// after: the file is opened without blocking and checked before a byte is read, so a named pipe
// or device swapped in meanwhile cannot stall the reader. Raises nothing.
TFileContents ReadRegularFile(const std::string& path, std::uint64_t maxBytes);

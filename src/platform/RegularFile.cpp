/*
 * Reads a whole regular file into memory under a size limit, reporting each outcome through
 * TFileContents rather than exceptions. The path is checked with stat, opened non-blocking, and
 * checked again with fstat on the open descriptor before any read; Descriptor closes it on every
 * return.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

TFileContents Failed(TFileFailure failure, std::string reason = {}) {
  return {{}, failure, std::move(reason)};
}

}  // namespace

TFileContents ReadRegularFile(const std::string& path, std::uint64_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Failed(TFileFailure::Open, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Failed(TFileFailure::NotRegular, "Not a regular file");
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0)
    return Failed(TFileFailure::Open, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Failed(TFileFailure::NotRegular, "Not a regular file");
  // The size is checked before allocating: with maxBytes 16 MiB, a 20 MiB file yields TooLarge
  // with empty bytes.
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes)
    return Failed(TFileFailure::TooLarge);

  TFileContents contents;
  contents.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < contents.bytes.size()) {
    const ssize_t got = ::read(file.Get(), contents.bytes.data() + done, contents.bytes.size() - done);
    // A read interrupted by a signal is simply retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(TFileFailure::Read, std::strerror(errno));
    // End of file before st_size bytes: what was read is kept and marked Short.
    if (got == 0) {
      contents.failure = TFileFailure::Short;
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  contents.bytes.resize(done);
  return contents;
}

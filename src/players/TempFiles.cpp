#include "players/TempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/Errors.h"

namespace {

// Every temporary file of the process, finished or being written, and the private folders.
struct Registry {
  std::mutex mutex;
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

// Never destroyed: a thread may still walk it while the process ends.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

void Unlist(std::vector<std::string>& list, const std::string& entry) {
  const auto found = std::find(list.begin(), list.end(), entry);
  if (found != list.end()) list.erase(found);
}

void UnlistFile(const std::string& name) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  Unlist(registry.files, name);
}

std::string WithSeparator(const std::string& folder) {
  return folder.empty() || folder.back() != '/' ? folder + "/" : folder;
}

bool CanCreateFileIn(const std::string& folder) {
  const std::string probe = folder + ".showsaver-probe-" + std::to_string(getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// A short stable name for a show folder: its FNV-1a hash in hexadecimal.
std::string FolderKey(const std::string& folder) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The value of an environment variable that holds an absolute path, or empty text.
std::string AbsolutePathIn(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value == '/' ? value : "";
}

// The user's cache folder, or empty text without a usable home.
std::string UserCacheFolder() {
  if (std::string xdg = AbsolutePathIn("XDG_CACHE_HOME"); !xdg.empty()) return xdg;
  const std::string home = AbsolutePathIn("HOME");
  return home.empty() ? "" : WithSeparator(home) + ".cache";
}

// Makes folder and its missing parents, each missing one readable by the user only.
bool MakeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1); end != std::string::npos;
       end = folder.find('/', end + 1)) {
    if (::mkdir(folder.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// This show's folder under the user's cache folder, when it can hold files.
std::string CacheFolderFor(const std::string& showFolder) {
  const std::string cache = UserCacheFolder();
  if (cache.empty()) return "";
  const std::string folder = WithSeparator(cache) + "showsaver/" + FolderKey(showFolder) + "/";
  return MakeFolders(folder) && CanCreateFileIn(folder) ? folder : "";
}

std::string MakePrivateFolder() {
  for (const std::string& base : {AbsolutePathIn("XDG_RUNTIME_DIR"), std::string("/tmp")}) {
    if (base.empty()) continue;
    std::string pattern = WithSeparator(base) + "showsaver-XXXXXX";
    if (::mkdtemp(pattern.data())) return pattern + "/";
  }
  throw EFCreateError(std::string("Cannot create a folder for temporary files. ") +
                      std::strerror(errno));
}

std::string CreateError(const std::string& name, int error) {
  return "Cannot create file \"" + name + "\". " + std::strerror(error);
}

// A file being written under a unique name beside its final name: listed process-wide while it
// exists, and removed unless it was renamed.
class TPendingFile {
 public:
  explicit TPendingFile(const std::string& finalName) {
    const std::size_t slash = finalName.rfind('/');
    const std::string prefix = finalName.substr(0, slash + 1) + ".tmp-" + std::to_string(getpid()) +
                               "-" + finalName.substr(slash + 1) + "-";
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    for (int attempt = 0; fd_ < 0; ++attempt) {
      name_ = prefix + std::to_string(counter_++);
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ < 0 && (errno != EEXIST || attempt == 100))
        throw EFCreateError(CreateError(finalName, errno));
    }
    registry.files.push_back(name_);
  }
  ~TPendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (name_.empty()) return;
    ::unlink(name_.c_str());
    UnlistFile(name_);
  }
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  // Writes the file with write; false when anything of it failed.
  bool Write(const std::function<bool(std::FILE*)>& write) {
    std::FILE* out = ::fdopen(fd_, "wb");
    if (!out) return false;
    fd_ = -1;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(out, std::fclose);
    const bool written = write(out);
    return std::fflush(out) == 0 && written;
  }

  // Renames the file to finalName and lists that instead, unless listed is set: it is listed
  // already. False, with errno set, when the rename fails.
  bool Publish(const std::string& finalName, bool listed) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (::rename(name_.c_str(), finalName.c_str()) != 0) return false;
    Unlist(registry.files, name_);
    if (!listed) registry.files.push_back(finalName);
    name_.clear();
    return true;
  }

 private:
  static inline unsigned counter_ = 0;
  std::string name_;
  int fd_ = -1;
};

}  // namespace

TTempFiles::~TTempFiles() {
  DeleteAll();
}

void TTempFiles::SetFolder(const std::string& showFolder) {
  const std::string folder = WithSeparator(showFolder);
  if (CanCreateFileIn(folder)) {
    folder_ = folder;
  } else if (std::string cache = CacheFolderFor(folder); !cache.empty()) {
    folder_ = cache;
  } else {
    privateFolder_ = folder_ = MakePrivateFolder();
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.folders.push_back(privateFolder_);
  }
}

void TTempFiles::Make(const std::string& name, const std::function<bool(std::FILE*)>& write) {
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) throw EFCreateError(CreateError(name, errno));
  TPendingFile file(name);
  if (!file.Write(write)) {
    throw EWriteError("Cannot write file \"" + name + "\". " + std::strerror(errno));
  }
  const bool made = Made(name);
  if (!file.Publish(name, made)) throw EFCreateError(CreateError(name, errno));
  if (!made) files_.push_back(name);
}

bool TTempFiles::Made(const std::string& name) const {
  return std::find(files_.begin(), files_.end(), name) != files_.end();
}

void TTempFiles::DeleteAll() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  for (const std::string& name : files_) {
    ::unlink(name.c_str());
    Unlist(registry.files, name);
  }
  files_.clear();
  if (privateFolder_.empty()) return;
  ::rmdir(privateFolder_.c_str());
  Unlist(registry.folders, privateFolder_);
  privateFolder_.clear();
}

bool IsPlainExtension(std::string_view extension) {
  return extension.size() > 1 && extension[0] == '.' &&
         std::all_of(extension.begin() + 1, extension.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

void DeleteEveryTempFile() {
  Registry& registry = TheRegistry();
  // Kept locked: nothing may be made or published after this.
  registry.mutex.lock();
  for (const std::string& name : registry.files) ::unlink(name.c_str());
  for (const std::string& folder : registry.folders) ::rmdir(folder.c_str());
}

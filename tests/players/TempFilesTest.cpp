// The temporary files of a show window: where they go, how they are written, and their end.
#include "players/TempFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/Errors.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder that every user may enter, removed with everything in it.
class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/tempfiles-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);
  }
  ~Folder() {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string Path(const std::string& name = {}) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::function<bool(std::FILE*)> Text(const std::string& text) {
  return [text](std::FILE* out) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
  };
}

// Names in folder other than the ones given: what a manager left behind.
std::vector<std::string> Others(const std::string& folder, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

// Sets or unsets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs body in a child process and returns its exit status.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whatever lies at the final name, the new file replaces it and only it.
TEST(TempFiles, WhatLiesAtTheNameIsReplacedNeverWrittenThrough) {
  struct Case {
    const char* what;
    std::function<void(const std::string& name, const std::string& outside)> plant;
  };
  const std::vector<Case> cases{
      {"nothing", [](const std::string&, const std::string&) {}},
      {"a stale file of another process",
       [](const std::string& name, const std::string&) { Write(name, "stale"); }},
      {"a symbolic link", [](const std::string& name,
                             const std::string& outside) { fs::create_symlink(outside, name); }},
      {"a hard link", [](const std::string& name,
                         const std::string& outside) { fs::create_hard_link(outside, name); }},
      {"a dangling link",
       [](const std::string& name, const std::string& outside) {
         fs::create_symlink(outside + "-gone", name);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder show;
    Folder elsewhere;
    const std::string outside = elsewhere.Path("precious");
    Write(outside, "precious");
    TTempFiles files;
    files.SetFolder(show.Path());
    ASSERT_EQ(files.Folder(), show.Path());
    const std::string name = files.Folder() + "tmppic0000.bmp";
    c.plant(name, outside);
    files.Make(name, Text("prepared"));
    EXPECT_FALSE(fs::is_symlink(name));
    EXPECT_EQ(Read(name), "prepared");
    EXPECT_EQ(Read(outside), "precious");
    EXPECT_FALSE(fs::exists(outside + "-gone"));
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(files.Made(name));
    EXPECT_EQ(Others(show.Path(), {"tmppic0000.bmp"}), std::vector<std::string>{});
    files.DeleteAll();
    EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
    EXPECT_EQ(Read(outside), "precious");
  }
}

// A show folder no file can be created in: the user's cache takes the files, and a link planted
// in the show folder is left alone. The superuser runs the manager as another user, since
// permissions do not stop it.
TEST(TempFiles, ReadOnlyShowFolderWithAPlantedLinkUsesTheUserCache) {
  Folder show;
  Folder elsewhere;
  Folder cache;
  const std::string outside = elsewhere.Path("precious");
  Write(outside, "precious");
  fs::create_symlink(outside, show.Path("tmppic0000.bmp"));
  fs::permissions(cache.Path(), fs::perms::all);
  fs::permissions(show.Path(), fs::perms::owner_write, fs::perm_options::remove);
  const int status = InChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    TTempFiles files;
    files.SetFolder(show.Path());
    if (files.Folder().rfind(cache.Path() + "showsaver/", 0) != 0) return 11;
    try {
      files.Make(files.Folder() + "tmppic0000.bmp", Text("prepared"));
    } catch (const Exception&) {
      return 12;
    }
    ::_exit(0);  // the files stay for the parent to look at
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Read(outside), "precious");
  EXPECT_TRUE(fs::is_symlink(show.Path("tmppic0000.bmp")));
  const fs::path made = fs::directory_iterator(cache.Path() + "showsaver")->path();
  EXPECT_EQ(Read((made / "tmppic0000.bmp").string()), "prepared");
  EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Without a usable home the files go to a private folder, which goes with them.
TEST(TempFiles, WithoutAHomeAPrivateFolderUnderTheRuntimeFolderOrTmp) {
  Folder show;
  Folder runtime;
  Write(show.Path("file"), "");
  const std::string unwritable = show.Path("file") + "/";  // a folder under a regular file
  const ScopedVariable noCache("XDG_CACHE_HOME", std::nullopt);
  const ScopedVariable noHome("HOME", std::nullopt);
  for (const std::optional<std::string>& runtimeFolder :
       {std::optional<std::string>(runtime.Path()), std::optional<std::string>()}) {
    const ScopedVariable variable("XDG_RUNTIME_DIR", runtimeFolder);
    const std::string base = runtimeFolder.value_or("/tmp/");
    SCOPED_TRACE(base);
    std::string folder;
    {
      TTempFiles files;
      files.SetFolder(unwritable);
      folder = files.Folder();
      EXPECT_EQ(folder.rfind(base + "showsaver-", 0), 0u) << folder;
      EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
      files.Make(folder + "tmpflash0000.swf", Text("movie"));
      EXPECT_EQ(Read(folder + "tmpflash0000.swf"), "movie");
    }
    EXPECT_FALSE(fs::exists(folder));
  }
}

// Two managers on one folder (two monitors) write the same name over and over; whoever opens the
// name finds a whole file of one of them, never a part.
TEST(TempFiles, TwoManagersOnOneNameNeverShowAHalfWrittenFile) {
  Folder show;
  const std::string name = show.Path("tmppic0000.bmp");
  constexpr std::size_t kSize = 1 << 18;
  std::atomic<int> reads = 0;
  std::atomic<bool> done = false;
  const auto writer = [&](char fill) {
    TTempFiles files;
    files.SetFolder(show.Path());
    const std::string chunk(kSize / 16, fill);
    for (int round = 0; round < 2000 && reads < 30; ++round) {
      files.Make(name, [&](std::FILE* out) {
        for (int i = 0; i < 16; ++i) {
          if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) return false;
          std::fflush(out);
          std::this_thread::sleep_for(std::chrono::microseconds(100));  // a slow disk
        }
        return true;
      });
      std::this_thread::sleep_for(std::chrono::microseconds(500));  // the file is shown
    }
  };
  int partial = 0;
  std::thread reader([&] {
    while (!done) {
      const std::string text = Read(name);
      if (text.empty()) continue;  // between an unlink and a rename
      ++reads;
      if (text.size() != kSize || text.find_first_not_of(text[0]) != std::string::npos) ++partial;
    }
  });
  std::thread first(writer, 'a');
  std::thread second(writer, 'b');
  first.join();
  second.join();
  done = true;
  reader.join();
  EXPECT_GE(reads, 30);
  EXPECT_EQ(partial, 0) << "of " << reads;
  EXPECT_EQ(Others(show.Path(), {}), std::vector<std::string>{});  // both have deleted it
}

TEST(TempFiles, AFailedWriteLeavesNothingAndRecordsNothing) {
  Folder show;
  TTempFiles files;
  files.SetFolder(show.Path());
  const std::string name = show.Path("tmppic0000.bmp");
  EXPECT_THROW(files.Make(name,
                          [](std::FILE* out) {
                            std::fputs("half", out);
                            return false;
                          }),
               EWriteError);
  EXPECT_THROW(files.Make(name, [](std::FILE*) -> bool { throw EJPEG("damaged"); }), EJPEG);
  EXPECT_THROW(files.Make(show.Path("gone/tmppic0001.bmp"), Text("x")), EFCreateError);
  EXPECT_TRUE(files.Files().empty());
  EXPECT_EQ(Others(show.Path(), {}), std::vector<std::string>{});
}

TEST(TempFiles, AnExtensionIsADotAndLettersOrDigits) {
  for (const char* good : {".swf", ".SWF", ".mp4", ".7z"})
    EXPECT_TRUE(IsPlainExtension(good)) << good;
  for (const char* bad :
       {"", ".", "swf", "..", ".s/f", "./../../x", ".sw f", ".swf\n", ".a\xc3\xa4"})
    EXPECT_FALSE(IsPlainExtension(bad)) << bad;
}

// The signal deadline's last resort deletes what every manager has made or is writing, and the
// private folders, whatever the manager is doing.
TEST(TempFiles, DeleteEveryTempFileTakesFinishedAndHalfWrittenFiles) {
  Folder show;
  Folder runtime;
  Write(show.Path("file"), "");
  const int status = InChild([&] {
    ::unsetenv("HOME");
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    TTempFiles writable;
    writable.SetFolder(show.Path());
    writable.Make(show.Path("tmppic0000.bmp"), Text("done"));
    TTempFiles fallback;
    fallback.SetFolder(show.Path("file"));
    fallback.Make(fallback.Folder() + "tmppic0000.bmp", Text("done"));
    writable.Make(show.Path("tmppic0001.bmp"), [](std::FILE* out) {
      std::fputs("half", out);
      std::fflush(out);
      DeleteEveryTempFile();
      ::_exit(0);
      return true;
    });
    return 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Others(show.Path(), {"file"}), std::vector<std::string>{});
  EXPECT_EQ(Others(runtime.Path(), {}), std::vector<std::string>{});
}

}  // namespace

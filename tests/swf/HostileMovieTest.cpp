// Crafted movies against both copies the player makes of a Flash movie: the silent copy and
// the frame-report copy. Each must be refused with the error its damage calls for, before
// memory is spent on what the movie merely declares.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Errors.h"
#include "players/swf/PrepareSwf.h"
#include "players/swf/SwfFile.h"
#include "players/swf/SwfFrameReports.h"
#include "players/swf/SwfStream.h"
#include "tests/swf/SwfBuilder.h"
#include "tests/swf/TempFolder.h"

namespace {

using Bytes = SwfBuilder::Bytes;

// The class name of the player's error that action raises, or "none".
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.ClassName();
  }
  return "none";
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves more address space than any limit would leave: no limit.
std::string ErrorWithin(std::size_t, const std::function<void()>& action) {
  return ErrorOf(action);
}
#else
// The error action raises in a child process whose address space may grow by at most extra
// bytes; "out of address space" when it needs more.
std::string ErrorWithin(std::size_t extra, const std::function<void()>& action) {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + extra;
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
    std::string error;
    try {
      error = ErrorOf(action);
    } catch (const std::bad_alloc&) {
      error = "out of address space";
    }
    [[maybe_unused]] const auto written = ::write(pipe[1], error.data(), error.size());
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string error;
  char buffer[64];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) error.append(buffer, n);
  ::close(pipe[0]);
  ::waitpid(child, nullptr, 0);
  return error;
}
#endif

Bytes WithFileLength(Bytes movie, std::uint32_t fileLength) {
  WriteU32(movie, 4, fileLength);
  return movie;
}

TEST(HostileMovie, BothCopiesRefuseCraftedMovies) {
  // About 200 KB of noise and 30 MiB of zeros: inflates more than 100 times its file, and
  // the file is too large for the small-file allowance to apply.
  Bytes noise(200u << 10);
  std::uint32_t seed = 1;
  for (auto& byte : noise)
    byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
  const SwfBuilder bomb = SwfBuilder().Tag(77, noise).Tag(77, Bytes(30u << 20, 0)).End();
  const Bytes bombCws = bomb.Cws();
  ASSERT_GT(bombCws.size() * 100, std::size_t{16} << 20);
  const SwfBuilder small = SwfBuilder().ShowFrame().End();
  struct Case {
    const char* what;
    Bytes movie;
    const char* error;
  };
  const Case cases[] = {
      {"CWS declaring 4 GiB", WithFileLength(small.Cws(), 0xFFFFFFFF), "EZDecompressionError"},
      {"CWS declaring 200 MiB", WithFileLength(small.Cws(), 200u << 20), "EZDecompressionError"},
      {"CWS declaring a little more than it holds", WithFileLength(small.Cws(), 1u << 20),
       "EReadError"},
      {"body inflating far beyond its file", bombCws, "EZDecompressionError"},
      {"tag length past the end",
       SwfBuilder().Raw({0x3F, 0x02, 0xFF, 0xFF, 0xFF, 0x7F}).End().Fws(), "EReadError"},
      {"tag length of 4 GiB", SwfBuilder().Raw({0x3F, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}).End().Cws(),
       "EReadError"},
      {"long tag header cut", SwfBuilder().ShowFrame().Raw({0x3F, 0x02, 0x10}).Fws(), "EReadError"},
      {"frame rectangle cut", Bytes{'F', 'W', 'S', 10, 10, 0, 0, 0, 0xF8, 0}, "EReadError"},
      {"no End tag", SwfBuilder().ShowFrame().ShowFrame().Cws(), "EReadError"},
  };
  for (const auto& [what, movie, error] : cases) {
    EXPECT_EQ(ErrorOf([&] { PreparedSwf(movie); }), error) << what;
    EXPECT_EQ(ErrorOf([&] { WithFrameReports(movie, 1); }), error) << what;
  }
}

TEST(HostileMovie, InflatedSizeIsBoundedByTheFileSize) {
  EXPECT_EQ(MaxInflatedLength(0), std::size_t{16} << 20);
  EXPECT_EQ(MaxInflatedLength(100u << 10), std::size_t{16} << 20);
  EXPECT_EQ(MaxInflatedLength(1u << 20), std::size_t{100} << 20);
  EXPECT_EQ(MaxInflatedLength(100u << 20), kMaxSwfLength);
  // A movie that compresses 100 to 1 or better and stays within the allowance still plays.
  const Bytes packed = SwfBuilder().Tag(77, Bytes(8u << 20, 0)).ShowFrame().End().Cws();
  EXPECT_TRUE(WithFrameReports(packed, 1).reportsFrames);
  // Either copy is made in one 8 MiB block, with no second full copy beside it.
  EXPECT_EQ(ErrorWithin(12u << 20, [&] { WithFrameReports(packed, 1); }), "none");
  EXPECT_EQ(ErrorWithin(12u << 20, [&] { PreparedSwf(packed); }), "none");
}

TEST(HostileMovie, FrameReportCopyBeyondTheLimitIsRefusedBeforeItIsMade) {
  // Ten million ShowFrame tags: 20 MB of movie whose copy would need over 300 MB.
  SwfBuilder frames;
  frames.Raw(Bytes(20'000'000, 0)).End();
  Bytes movie = frames.Fws();
  for (std::size_t at = FirstTagOffset(movie); at + 2 < movie.size(); at += 2) movie[at] = 0x40;
  // Room for the movie passed in and its header, far from room for the copy.
  EXPECT_EQ(ErrorWithin(64u << 20, [&] { WithFrameReports(movie, 1); }), "EOutOfMemory");
  EXPECT_EQ(ErrorOf([&] { PreparedSwf(movie); }), "none");
}

TEST(HostileMovie, FrameReportCopyRefusesEveryTruncation) {
  const SwfBuilder builder =
      SwfBuilder().Tag(9, {1, 2, 3}).ShowFrame().Tag(14, Bytes(70, 5)).ShowFrame().End();
  for (const Bytes& whole : {builder.Fws(), builder.Cws()}) {
    for (std::size_t size = 3; size < whole.size(); ++size) {
      const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
      const std::string error = ErrorOf([&] { WithFrameReports(cut, 1); });
      // A compressed movie cut only in its trailing checksum still holds all its tags.
      if (whole[0] == 'C' && error == "none") continue;
      EXPECT_TRUE(error == "EReadError" || error == "EZDecompressionError")
          << char(whole[0]) << "WS cut to " << size << ": " << error;
    }
  }
}

TEST(HostileMovie, NamedPipeOrFolderIsNoMovie) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo(folder.File("pipe.swf").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.File("folder.swf"));
  for (const char* name : {"pipe.swf", "folder.swf"}) {
    EXPECT_THROW(ReadWholeFile(folder.File(name)), EInOutError) << name;
    EXPECT_THROW(PrepareSwf(folder.File(name), folder.File("out.swf")), EInOutError) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.swf")));
}

}  // namespace

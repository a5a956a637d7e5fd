#include "players/swf/SwfFrameReports.h"

#include <optional>
#include <string>

#include "platform/Errors.h"
#include "players/swf/SwfFile.h"
#include "players/swf/SwfStream.h"

namespace {

constexpr std::uint8_t kActionGetUrl = 0x83;
constexpr std::uint8_t kFileAttributesActionScript3 = 0x08;

const std::string& ReportUrl() {
  static const std::string url = std::string("FSCommand:") + kFrameReportCommand;
  return url;
}

// The action record's length for a report whose target has the given number of characters.
std::size_t ActionLength(std::size_t targetSize) {
  return ReportUrl().size() + 1 + targetSize + 1;
}

std::size_t DecimalDigits(std::uint32_t value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// The number of characters of the report "<movieId>:<frame>".
std::size_t TargetLength(std::uint32_t movieId, std::uint32_t frame) {
  return DecimalDigits(movieId) + 1 + DecimalDigits(frame);
}

// Bytes of the DoAction tag that reports frame: header word, GetURL record, end of actions.
std::size_t FrameReportSize(std::uint32_t movieId, std::uint32_t frame) {
  return 2 + 1 + 2 + ActionLength(TargetLength(movieId, frame)) + 1;
}

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// DoAction { GetURL "FSCommand:frame", "<movieId>:<frame>"; End }: at most 42 bytes after its
// header word, so the short tag header always holds its length.
void AppendFrameReport(std::vector<std::uint8_t>& out, std::uint32_t movieId, std::uint32_t frame) {
  const std::string target = std::to_string(movieId) + ':' + std::to_string(frame);
  const auto actionLength = static_cast<std::uint16_t>(ActionLength(target.size()));
  const auto tagLength = static_cast<std::uint16_t>(1 + 2 + actionLength + 1);
  AppendU16(out, static_cast<std::uint16_t>(kTagDoAction << 6 | tagLength));
  out.push_back(kActionGetUrl);
  AppendU16(out, actionLength);
  AppendText(out, ReportUrl());
  AppendText(out, target);
  out.push_back(0);
}

// Reads the body of tag from stream; true when it declares an ActionScript 3 movie.
bool SkipBodyFindingActionScript3(SwfStream& stream, const SwfTagHeader& tag) {
  if (tag.code != kTagFileAttributes || tag.length == 0) {
    stream.Skip(tag.length);
    return false;
  }
  std::uint8_t flags = 0;
  stream.Read(std::span(&flags, 1));
  stream.Skip(tag.length - 1);
  return (flags & kFileAttributesActionScript3) != 0;
}

// The size of the copy with frame reports, or nothing for an ActionScript 3 movie. Walks the
// whole movie, so that every error is raised before the copy is allocated.
std::optional<std::size_t> MeasureCopy(std::span<const std::uint8_t> movie, std::uint32_t movieId) {
  SwfStream stream(movie);
  std::size_t size = ReadMovieHeader(stream).size();
  for (std::uint32_t frame = 0;;) {
    const SwfTagHeader tag = ReadTagHeader(stream);
    if (SkipBodyFindingActionScript3(stream, tag)) return std::nullopt;
    if (tag.code == kTagShowFrame) size += FrameReportSize(movieId, frame++);
    size += tag.size + tag.length;
    if (size > kMaxSwfLength) {
      throw EOutOfMemory("Movie too large to report its frames: over " +
                         std::to_string(kMaxSwfLength) + " bytes");
    }
    if (tag.code == kTagEnd) break;
  }
  // A compressed body must still yield all its FileLength bytes.
  stream.Skip(stream.Length() - stream.Position());
  return size;
}

std::vector<std::uint8_t> CopyWithReports(std::span<const std::uint8_t> movie,
                                          std::uint32_t movieId, std::size_t size) {
  SwfStream stream(movie);
  std::vector<std::uint8_t> out = ReadMovieHeader(stream);
  out.reserve(size);  // exact: the copy never moves while it grows
  for (std::uint32_t frame = 0;;) {
    const SwfTagHeader tag = ReadTagHeader(stream);
    if (tag.code == kTagShowFrame) AppendFrameReport(out, movieId, frame++);
    const auto header = tag.Bytes();
    out.insert(out.end(), header.begin(), header.end());
    out.resize(out.size() + tag.length);
    stream.Read(std::span(out).last(tag.length));
    if (tag.code == kTagEnd) break;
  }
  WriteU32(out, 4, static_cast<std::uint32_t>(out.size()));
  return out;
}

}  // namespace

FrameReportedSwf WithFrameReports(std::vector<std::uint8_t> movie, std::uint32_t movieId) {
  const SwfSignature signature = SignatureOf(movie);
  if (signature != SwfSignature::kUncompressed && signature != SwfSignature::kZlib) {
    return {std::move(movie), false};
  }
  const std::optional<std::size_t> size = MeasureCopy(movie, movieId);
  if (!size) return {UncompressedSwf(std::move(movie)), false};
  return {CopyWithReports(movie, movieId, *size), true};
}

/*
 * Reads SWF movies either from bytes in memory, with every access bounds-checked through Within,
 * or from a SwfStream that inflates as it goes. The span and stream readers decode the same
 * layouts, so the header size and tag headers come out alike both ways. ReadWholeFile loads a file
 * capped at kMaxSwfLength, and UncompressedSwf drains a stream into a plain "FWS" copy.
 */
#include "players/swf/SwfFile.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "players/swf/SwfStream.h"

namespace {

void Require(bool holds) {
  if (!holds) throw EReadError(kStreamReadError);
}

bool Within(std::span<const std::uint8_t> data, std::size_t pos, std::size_t count) {
  // pos is checked first so that size minus pos cannot wrap, and the sum pos + count, which could
  // overflow, is never formed.
  return pos <= data.size() && count <= data.size() - pos;
}

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kInflateChunk = 64u << 10;

// Bytes from the header's start to the first tag, given the frame rectangle's first byte.
std::size_t FirstTagOffsetFor(std::uint8_t rectStart) {
  // The top five bits of the rectangle give the width of each of its four fields: with first byte
  // 0x78, bits is 15, 5 + 60 = 65 bits take 9 bytes, and the first tag is at 8 + 9 + 2 + 2 = 21.
  const std::size_t bits = rectStart >> 3;
  return kHeaderSize + (5 + 4 * bits + 7) / 8 + 2 + 2;
}

}  // namespace

SwfSignature SignatureOf(std::span<const std::uint8_t> movie) {
  // The length test comes first, so data shorter than three bytes is kNone and is never indexed.
  if (movie.size() < 3 || movie[1] != 'W' || movie[2] != 'S') return SwfSignature::kNone;
  switch (movie[0]) {
    case 'F':
      return SwfSignature::kUncompressed;
    case 'C':
      return SwfSignature::kZlib;
    case 'Z':
      return SwfSignature::kLzma;
    default:
      return SwfSignature::kNone;
  }
}

std::uint16_t ReadU16(std::span<const std::uint8_t> data, std::size_t pos) {
  Require(Within(data, pos, 2));
  // Little-endian: bytes 0x40 0x00 give 0x0040.
  return static_cast<std::uint16_t>(data[pos] | data[pos + 1] << 8);
}

std::uint32_t ReadU32(std::span<const std::uint8_t> data, std::size_t pos) {
  Require(Within(data, pos, 4));
  return static_cast<std::uint32_t>(data[pos]) | static_cast<std::uint32_t>(data[pos + 1]) << 8 |
         static_cast<std::uint32_t>(data[pos + 2]) << 16 |
         static_cast<std::uint32_t>(data[pos + 3]) << 24;
}

void WriteU16(std::span<std::uint8_t> data, std::size_t pos, std::uint16_t value) {
  Require(Within(data, pos, 2));
  data[pos] = static_cast<std::uint8_t>(value);
  data[pos + 1] = static_cast<std::uint8_t>(value >> 8);
}

void WriteU32(std::span<std::uint8_t> data, std::size_t pos, std::uint32_t value) {
  Require(Within(data, pos, 4));
  for (int i = 0; i < 4; ++i) data[pos + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t FirstTagOffset(std::span<const std::uint8_t> movie) {
  // Strictly greater, because the rectangle's first byte at offset 8 must exist.
  Require(movie.size() > kHeaderSize);
  const std::size_t pos = FirstTagOffsetFor(movie[kHeaderSize]);
  Require(pos <= movie.size());
  return pos;
}

std::vector<std::uint8_t> ReadMovieHeader(SwfStream& stream) {
  // Nine bytes are read first because the ninth decides the rest; the smallest header is 13 bytes,
  // so the second read never starts past the resized end.
  std::vector<std::uint8_t> header(kHeaderSize + 1);
  stream.Read(header);
  const std::size_t size = FirstTagOffsetFor(header[kHeaderSize]);
  header.resize(size);
  stream.Read(std::span(header).subspan(kHeaderSize + 1));
  return header;
}

SwfTag ReadTag(std::span<const std::uint8_t> movie, std::size_t pos) {
  SwfTag tag;
  tag.start = pos;
  const std::uint16_t word = ReadU16(movie, pos);
  // The upper ten bits are the code and the low six the length: 0x0040 is code 1 (ShowFrame) with
  // length 0, and a length of 63 means a 32-bit length follows.
  tag.code = word >> 6;
  tag.length = word & kShortLengthMask;
  tag.body = pos + 2;
  if (tag.length == kShortLengthMask) {
    tag.length = ReadU32(movie, tag.body);
    tag.body += 4;
  }
  Require(Within(movie, tag.body, tag.length));
  return tag;
}

SwfTagHeader ReadTagHeader(SwfStream& stream) {
  SwfTagHeader header;
  header.size = 2;
  // Only two bytes are read before the short length is known, so the stream never reads into a
  // short tag's body; bytes keeps the raw header so that it can be copied out unchanged.
  stream.Read(std::span(header.bytes).first(2));
  const std::uint16_t word = ReadU16(header.bytes, 0);
  header.code = word >> 6;
  header.length = word & kShortLengthMask;
  if (header.length == kShortLengthMask) {
    header.size = 6;
    stream.Read(std::span(header.bytes).subspan(2, 4));
    header.length = ReadU32(header.bytes, 2);
  }
  return header;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  // Open, not-regular and read failures become EInOutError with the reason, while TooLarge and
  // Short break out to EReadError.
  TFileContents file = ReadRegularFile(path, kMaxSwfLength);
  switch (file.failure) {
    case TFileFailure::None:
      return std::move(file.bytes);
    case TFileFailure::Open:
    case TFileFailure::NotRegular:
    case TFileFailure::Read:
      throw EInOutError("Cannot read file \"" + path + "\". " + file.reason);
    case TFileFailure::TooLarge:
    case TFileFailure::Short:
      break;
  }
  throw EReadError(kStreamReadError);
}

std::vector<std::uint8_t> UncompressedSwf(std::vector<std::uint8_t> movie) {
  // Anything but "CWS" comes back untouched, including "ZWS" data and data that is no movie.
  if (SignatureOf(movie) != SwfSignature::kZlib) return movie;
  SwfStream stream(movie);
  // Reserved but filled only as the body inflates: a FileLength the body does not live up to
  // costs address space, not memory.
  std::vector<std::uint8_t> uncompressed;
  uncompressed.reserve(stream.Length());
  std::vector<std::uint8_t> chunk(kInflateChunk);
  // The stream starts at position 0, so the copy opens with the patched header; a body that yields
  // too little raises from Read. For Length 100000 the chunks are 65536 and then 34464 bytes.
  while (uncompressed.size() < stream.Length()) {
    const auto part =
        std::span(chunk).first(std::min(chunk.size(), stream.Length() - uncompressed.size()));
    stream.Read(part);
    uncompressed.insert(uncompressed.end(), part.begin(), part.end());
  }
  return uncompressed;
}

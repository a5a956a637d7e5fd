/*
 * Presents a "FWS" or "CWS" movie as one forward read of its uncompressed form. The constructor
 * fixes the length (the data size, or the FileLength bounded by MaxInflatedLength) and opens zlib
 * on the bytes after the header. Read serves the first eight bytes from the file itself, with 'F'
 * as the first letter, and the rest by copying or inflating. Skip advances directly for plain
 * data, and for compressed data it reads into scratch space.
 */
#include "players/swf/SwfStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "platform/Errors.h"
#include "players/swf/SwfFile.h"

namespace {

constexpr std::size_t kHeaderSize = 8;
// Movie bodies hold mostly data compressed on its own (pictures, sounds, fonts): a body that
// inflates more than this many times its file is refused once past the small-file allowance.
constexpr std::size_t kMaxInflateRatio = 100;
constexpr std::size_t kSmallFileAllowance = 16u << 20;
constexpr std::size_t kSkipChunk = 64u << 10;

std::size_t LengthOf(std::span<const std::uint8_t> movie, bool compressed) {
  if (!compressed) return movie.size();
  const std::uint32_t fileLength = ReadU32(movie, 4);
  // A FileLength below 8 could not cover even the header.
  if (fileLength < kHeaderSize) throw EReadError(kStreamReadError);
  if (fileLength > MaxInflatedLength(movie.size())) {
    throw EZDecompressionError("Movie too large to inflate: " + std::to_string(fileLength) +
                               " bytes from " + std::to_string(movie.size()));
  }
  return fileLength;
}

}  // namespace

std::size_t MaxInflatedLength(std::size_t compressedSize) {
  // A 100000-byte file is under the threshold of 167772 and gets the 16 MiB allowance; a
  // 1000000-byte file gets 100000000 bytes, under the 256 MiB cap.
  const std::size_t allowed = compressedSize > kSmallFileAllowance / kMaxInflateRatio
                                  ? compressedSize * kMaxInflateRatio
                                  : kSmallFileAllowance;
  return std::min<std::size_t>(allowed, kMaxSwfLength);
}

SwfStream::SwfStream(std::span<const std::uint8_t> movie)
    : movie_(movie), compressed_(SignatureOf(movie) == SwfSignature::kZlib) {
  length_ = LengthOf(movie, compressed_);
  if (!compressed_) return;
  const auto body = movie.subspan(kHeaderSize);
  // zlib takes its input size as a uInt, so a larger body could not be handed over in one piece.
  if (body.size() > std::numeric_limits<uInt>::max()) {
    throw EZDecompressionError("Compressed movie too large");
  }
  // zlib declares next_in without const; inflate only reads through it.
  zlib_.next_in = const_cast<Bytef*>(body.data());
  zlib_.avail_in = static_cast<uInt>(body.size());
  // zlib_ is value-initialised, so inflateInit gets null allocator fields and uses zlib's
  // defaults.
  if (inflateInit(&zlib_) != Z_OK) throw EZDecompressionError("Decompression error");
}

SwfStream::~SwfStream() {
  if (compressed_) inflateEnd(&zlib_);
}

void SwfStream::Read(std::span<std::uint8_t> out) {
  // position_ never passes length_, because Read and Skip both check first, so the subtraction
  // cannot wrap.
  if (out.size() > length_ - position_) throw EReadError(kStreamReadError);
  const std::size_t fromHeader =
      position_ < kHeaderSize ? std::min(out.size(), kHeaderSize - position_) : 0;
  if (fromHeader > 0) {
    std::memcpy(out.data(), movie_.data() + position_, fromHeader);
    // Only a read from position 0 holds the signature's first byte, at out[0].
    if (position_ == 0) out[0] = 'F';
  }
  const auto rest = out.subspan(fromHeader);
  if (compressed_) {
    // zlib is not touched until position 8, so its output always continues where the last read
    // ended.
    Inflate(rest);
  } else if (!rest.empty()) {
    std::memcpy(rest.data(), movie_.data() + position_ + fromHeader, rest.size());
  }
  position_ += out.size();
}

void SwfStream::Skip(std::size_t count) {
  if (count > length_ - position_) throw EReadError(kStreamReadError);
  if (!compressed_) {
    position_ += count;
    return;
  }
  // The scratch space is 64 KiB on the stack, reused for each chunk of a compressed skip.
  std::array<std::uint8_t, kSkipChunk> scratch;
  while (count > 0) {
    const std::size_t n = std::min(count, scratch.size());
    Read(std::span(scratch).first(n));
    count -= n;
  }
}

// Inflates exactly out.size() bytes; zlib's output counter is 32-bit, so out is fed in parts.
void SwfStream::Inflate(std::span<std::uint8_t> out) {
  while (!out.empty()) {
    // Parts of at most 1 GiB fit avail_out.
    const auto part = static_cast<uInt>(std::min<std::size_t>(out.size(), 1u << 30));
    zlib_.next_out = out.data();
    zlib_.avail_out = part;
    const int status = inflate(&zlib_, Z_NO_FLUSH);
    // produced is taken before the status is judged, so a Z_BUF_ERROR that still made progress
    // just loops again.
    const std::size_t produced = part - zlib_.avail_out;
    if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_NEED_DICT ||
        status == Z_STREAM_ERROR) {
      throw EZDecompressionError(std::string("Decompression error: ") +
                                 (zlib_.msg ? zlib_.msg : zError(status)));
    }
    // The stream ended, or its input ran out, before out was full.
    if (produced == 0 && (status == Z_STREAM_END || status == Z_BUF_ERROR)) {
      throw EReadError(kStreamReadError);
    }
    out = out.subspan(produced);
  }
}

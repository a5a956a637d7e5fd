#pragma once

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Reads a "FWS" or "CWS" movie from its start as the uncompressed movie it stands for: the
// eight-byte header with 'F' as the signature's first letter, then the body, inflated on the
// way for "CWS". Nothing but a small window is held besides the movie's own bytes, so a
// movie can be walked, measured and copied without a second full copy in memory.
class SwfStream {
 public:
  // movie must stay alive and unchanged while the stream is read. A "CWS" movie whose
  // FileLength is below 8 raises EReadError; one whose FileLength exceeds
  // MaxInflatedLength(movie.size()) raises EZDecompressionError.
  explicit SwfStream(std::span<const std::uint8_t> movie);
  ~SwfStream();
  SwfStream(const SwfStream&) = delete;
  SwfStream& operator=(const SwfStream&) = delete;

  // Bytes of the uncompressed movie: FileLength for "CWS", the data's size for "FWS".
  std::size_t Length() const { return length_; }
  // Offset of the next byte in the uncompressed movie.
  std::size_t Position() const { return position_; }

  // Fills out with the next out.size() bytes. Data that ends first raises EReadError; damaged
  // compressed data raises EZDecompressionError.
  void Read(std::span<std::uint8_t> out);
  void Skip(std::size_t count);

 private:
  void Inflate(std::span<std::uint8_t> out);

  std::span<const std::uint8_t> movie_;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  bool compressed_ = false;
  z_stream zlib_{};
};

// The most bytes a "CWS" movie of the given file size may inflate to: a fixed allowance for
// small files, else a bounded multiple of the file, and never more than kMaxSwfLength.
std::size_t MaxInflatedLength(std::size_t compressedSize);

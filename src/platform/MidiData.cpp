#include "platform/MidiData.h"

#include <cstring>
#include <string_view>

#include "platform/Errors.h"
#include "platform/RegularFile.h"

namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kRmidHeaderSize = 12;  // "RIFF", its size, "RMID"
constexpr std::size_t kSmfHeaderSize = 14;   // "MThd", its length, six bytes of fields

std::uint32_t ReadLE32(std::span<const std::uint8_t> p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint32_t ReadBE32(std::span<const std::uint8_t> p) {
  return std::uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

bool StartsWith(std::span<const std::uint8_t> data, std::size_t at, std::string_view tag) {
  return at <= data.size() && data.size() - at >= tag.size() &&
         std::memcmp(data.data() + at, tag.data(), tag.size()) == 0;
}

// "MThd" and a header chunk of at least six bytes (big-endian length).
bool IsStandardMidi(std::span<const std::uint8_t> smf) {
  return StartsWith(smf, 0, "MThd") && smf.size() >= kSmfHeaderSize &&
         ReadBE32(smf.subspan(4)) >= 6;
}

// The body of the RMID file's "data" chunk; empty when there is none within data. Each step
// moves past one chunk that lies wholly inside data.
std::span<const std::uint8_t> RmidDataChunk(std::span<const std::uint8_t> data) {
  std::size_t at = kRmidHeaderSize;
  while (at <= data.size() && data.size() - at >= kChunkHeaderSize) {
    const std::size_t size = ReadLE32(data.subspan(at + 4));
    const std::size_t body = at + kChunkHeaderSize;
    if (size > data.size() - body) return {};
    if (StartsWith(data, at, "data")) return data.subspan(body, size);
    at = body + size + (size & 1);
  }
  return {};
}

}  // namespace

std::vector<std::uint8_t> ReadMidiFile(const std::string& path) {
  TFileContents file = ReadRegularFile(path, kMaxMidiFileSize);
  switch (file.failure) {
    case TFileFailure::None:
      return std::move(file.bytes);
    case TFileFailure::Open:
    case TFileFailure::NotRegular:
      throw EFOpenError("Cannot open file \"" + path + "\". " + file.reason);
    case TFileFailure::TooLarge:
      throw EReadError("MIDI file too large: \"" + path + "\"");
    case TFileFailure::Read:
    case TFileFailure::Short:
      break;
  }
  throw EReadError(kStreamReadError);
}

std::vector<std::uint8_t> StandardMidiData(std::span<const std::uint8_t> data) {
  if (IsStandardMidi(data)) return {data.begin(), data.end()};
  if (!StartsWith(data, 0, "RIFF") || !StartsWith(data, 8, "RMID")) return {};
  const auto smf = RmidDataChunk(data);
  if (!IsStandardMidi(smf)) return {};
  return {smf.begin(), smf.end()};
}

// Feeds arbitrary bytes to the extraction of a standard MIDI file from MIDI or RMID data: the
// result is empty, or a standard MIDI header and the bytes that follow it within the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/MidiData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::vector<std::uint8_t> midi = StandardMidiData(input);
  if (midi.empty()) return 0;
  if (midi.size() < 14 || std::memcmp(midi.data(), "MThd", 4) != 0) std::abort();
  if (std::search(input.begin(), input.end(), midi.begin(), midi.end()) == input.end()) {
    std::abort();
  }
  return 0;
}

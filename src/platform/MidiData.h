#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// MIDI music as bytes: the files the player reads itself before synthesising them. No sound
// library is needed here.

// The largest MIDI or RMID file the player reads.
inline constexpr std::size_t kMaxMidiFileSize = 16u << 20;

// The whole file at path. A file that cannot be opened, or is no regular file (a named pipe or
// device is refused without waiting on it), raises EFOpenError; one larger than
// kMaxMidiFileSize, or that cannot be read, raises EReadError.
std::vector<std::uint8_t> ReadMidiFile(const std::string& path);

// The standard MIDI file inside data: data itself, or the "data" chunk of an RMID file.
// Empty when data is neither.
std::vector<std::uint8_t> StandardMidiData(std::span<const std::uint8_t> data);

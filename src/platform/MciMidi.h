#pragma once

#include <string>
#include <string_view>

#include "platform/MidiData.h"

struct mpv_handle;

// MIDI music for the media device. libmpv cannot read MIDI, so a file named .mid, .midi or
// .rmi is synthesised with libfluidsynth and a General MIDI soundfont, and handed to libmpv as
// a stream of 16-bit stereo PCM in a WAV container under the "mcimidi://" protocol. A file
// that ReadMidiFile refuses, or that holds no standard MIDI file, fails to load.

bool IsMidiFile(std::string_view path);
std::string MidiUrl(const std::string& path);
// Makes the "mcimidi://" protocol known to player.
void RegisterMidiProtocol(mpv_handle* player);

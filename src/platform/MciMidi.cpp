/*
 * Turns a MIDI file into a live WAV stream that libmpv can play under the mcimidi protocol.
 * RegisterMidiProtocol silences libfluidsynth's log and installs OpenStream as the read-only
 * stream opener. OpenStream strips the protocol prefix, reads and unwraps the file, and builds a
 * MidiRender whose ownership passes to libmpv through the cookie until close_fn deletes it. Each
 * read_fn call drains MidiRender's pending bytes, which start with the WAV header and are refilled
 * one block of rendered samples at a time. The sequencer is driven by rendered samples, so the
 * music's pace follows only how fast libmpv reads.
 */
#include "platform/MciMidi.h"

#include <fluidsynth.h>
#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/Errors.h"

namespace {

constexpr std::string_view kProtocol = "mcimidi";
constexpr int kSampleRate = 44100;
// Each block is 1024 stereo frames of two 16-bit samples, so 4096 bytes, about 23 ms at
// kSampleRate.
constexpr int kBlockFrames = 1024;
constexpr int kMaxTailFrames = 2 * kSampleRate;  // notes still sounding after the last event
// Start loads only the first of these that succeeds, since any_of stops at the first true result.
constexpr std::array kSoundFonts = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                    "/usr/share/sounds/sf2/default-GM.sf2"};

// A WAV header for 16-bit stereo PCM of unknown length, as a live stream has.
std::vector<char> WavHeader() {
  std::vector<char> header;
  auto put = [&](const void* bytes, std::size_t n) {
    const auto* p = static_cast<const char*>(bytes);
    header.insert(header.end(), p, p + n);
  };
  auto put32 = [&](std::uint32_t v) {
    const std::uint8_t b[] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                              std::uint8_t(v >> 24)};
    put(b, 4);
  };
  auto put16 = [&](std::uint16_t v) {
    const std::uint8_t b[] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    put(b, 2);
  };
  put("RIFF", 4);
  // Both size fields, here and at the data chunk, hold the largest 32-bit value because the
  // stream's length is never known in advance.
  put32(0xFFFFFFFFu);
  put("WAVEfmt ", 8);
  // The fmt fields follow the WAV layout: chunk length 16, format 1, 2 channels, the sample rate,
  // bytes per second (44100 × 4 = 176400), bytes per frame 4 and bits per sample 16.
  put32(16);
  put16(1);  // PCM
  put16(2);
  put32(kSampleRate);
  put32(kSampleRate * 4);
  put16(4);
  put16(16);
  put("data", 4);
  put32(0xFFFFFFFFu);
  return header;
}

// Log sink that discards every message, so libfluidsynth prints nothing.
void Silence(int, const char*, void*) {}

// One playing MIDI file: its synthesiser, its sequencer and the bytes not yet read.
class MidiRender {
 public:
  // The settings must be filled before the synth is made from them. A synth that cannot be made
  // leaves player_ null, which Start then reports as failure.
  MidiRender() : settings_(new_fluid_settings()) {
    fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
    // The sequencer advances with the samples rendered, not with the wall clock.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = new_fluid_synth(settings_);
    player_ = synth_ ? new_fluid_player(synth_) : nullptr;
  }
  ~MidiRender() {
    if (player_) delete_fluid_player(player_);
    if (synth_) delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }
  MidiRender(const MidiRender&) = delete;
  MidiRender& operator=(const MidiRender&) = delete;

  // Queues the file in memory and starts playing, then renders a first block so the header and
  // some sound are ready for Read. Returns false on empty input, no loadable soundfont, data the
  // player rejects, or music that is over with no voice sounding after that block.
  bool Start(const std::vector<std::uint8_t>& midi) {
    if (!player_ || midi.empty()) return false;
    const bool fontLoaded = std::any_of(kSoundFonts.begin(), kSoundFonts.end(), [&](auto path) {
      return fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED;
    });
    if (!fontLoaded || fluid_player_add_mem(player_, midi.data(), midi.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK)
      return false;
    pending_ = WavHeader();
    // A file whose tracks hold nothing playable is over within its first block.
    return RenderBlock() && !(fluid_player_get_status(player_) == FLUID_PLAYER_DONE &&
                              fluid_synth_get_active_voice_count(synth_) == 0);
  }

  // Serves bytes from pending_ and renders another block only once all of them are consumed, so
  // one call never returns more than what is pending. For example, the first call with size 65536
  // returns 4140 bytes: the 44-byte header plus the first 4096-byte block. A return of 0 ends the
  // stream for libmpv.
  std::int64_t Read(char* buffer, std::uint64_t size) {
    if (offset_ == pending_.size()) {
      // Rendering into an emptied buffer keeps pending_ from growing past one block.
      pending_.clear();
      offset_ = 0;
      if (!RenderBlock()) return 0;
    }
    const auto n = std::min<std::uint64_t>(size, pending_.size() - offset_);
    std::memcpy(buffer, pending_.data() + offset_, n);
    offset_ += n;
    return static_cast<std::int64_t>(n);
  }

 private:
  // Appends the next block of samples; false once the music and its last notes are over.
  bool RenderBlock() {
    // After the sequencer is done, blocks go on while voices still sound, up to kMaxTailFrames:
    // tail counts 0, 1024, … 86 × 1024 pass the check, so at most 87 extra blocks (89088 frames,
    // about 2 s) follow.
    if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
      if (fluid_synth_get_active_voice_count(synth_) == 0 || tailFrames_ >= kMaxTailFrames)
        return false;
      tailFrames_ += kBlockFrames;
    }
    const auto start = pending_.size();
    pending_.resize(start + kBlockFrames * 4);
    // Left samples go to offset 0 and right samples to offset 1 of the same region, each with a
    // stride of 2, giving interleaved stereo in the bytes just reserved.
    fluid_synth_write_s16(synth_, kBlockFrames, pending_.data() + start, 0, 2,
                          pending_.data() + start, 1, 2);
    return true;
  }

  fluid_settings_t* settings_;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  // Rendered bytes not yet handed to libmpv; offset_ counts how many of them Read has already
  // copied.
  std::vector<char> pending_;
  std::size_t offset_ = 0;
  // Frames rendered after the sequencer reported it was done.
  int tailFrames_ = 0;
};

int OpenStream(void*, char* uri, mpv_stream_cb_info* info) {
  const std::string_view text(uri);
  const auto path = std::string(text.substr(kProtocol.size() + 3));
  std::vector<std::uint8_t> midi;
  try {
    midi = StandardMidiData(ReadMidiFile(path));
  } catch (const Exception&) {
    return MPV_ERROR_LOADING_FAILED;  // no regular file, too large or unreadable
  }
  auto render = std::make_unique<MidiRender>();
  // An empty result from StandardMidiData reaches Start, which refuses it.
  if (!render->Start(midi)) return MPV_ERROR_LOADING_FAILED;
  // The renderer is released to libmpv only after it started, so on failure the unique_ptr frees
  // it.
  info->cookie = render.release();
  info->read_fn = [](void* cookie, char* buffer, std::uint64_t size) {
    return static_cast<MidiRender*>(cookie)->Read(buffer, size);
  };
  info->close_fn = [](void* cookie) { delete static_cast<MidiRender*>(cookie); };
  return 0;
}

}  // namespace

// Compares the lower-cased text after the last dot, so "Song.MID" matches; a path with no dot does
// not.
bool IsMidiFile(std::string_view path) {
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "mid" || extension == "midi" || extension == "rmi";
}

std::string MidiUrl(const std::string& path) {
  return std::string(kProtocol) + "://" + path;
}

// Every libfluidsynth log level gets the silent sink before the protocol is registered.
void RegisterMidiProtocol(mpv_handle* player) {
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
    fluid_set_log_function(level, Silence, nullptr);
  mpv_stream_cb_add_ro(player, std::string(kProtocol).c_str(), nullptr, OpenStream);
}

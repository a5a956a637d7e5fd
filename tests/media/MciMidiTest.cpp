/*
 * Checks the MIDI helpers against hand-built byte buffers and temporary files. IsMidiFile judges a
 * path by its extension. StandardMidiData returns the standard MIDI bytes, whether given directly
 * or wrapped in an RMID chunk list, and returns an empty vector whenever a size or header does not
 * fit the bytes present. ReadMidiFile accepts only regular files no larger than kMaxMidiFileSize.
 * An mpv-backed device must refuse a named pipe at once. Chunk and Rmid write chunk sizes
 * independently of the bodies, so the sizes can be made to lie.
 */
#include "platform/MciMidi.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>

#include "MediaFiles.h"
#include "NotifySink.h"
#include "platform/Errors.h"
#include "platform/MciMpvDevice.h"

namespace {

TEST(MciMidi, RecognisesMidiFilesByExtension) {
  EXPECT_TRUE(IsMidiFile("/m/a.mid"));
  EXPECT_TRUE(IsMidiFile("/m/A.MIDI"));
  EXPECT_TRUE(IsMidiFile("/m/song.Rmi"));
  EXPECT_FALSE(IsMidiFile("/m/a.mp3"));
  // Only the final path component's extension counts: a folder named like a MIDI file does not
  // make its contents one.
  EXPECT_FALSE(IsMidiFile("/m.mid/a"));
}

TEST(MciMidi, FindsTheStandardFileInsideAnRmidFile) {
  const auto midi = MidiData(3);
  // A plain standard MIDI buffer comes back unchanged, and an RMID wrapper around the same bytes
  // yields exactly those bytes.
  EXPECT_EQ(StandardMidiData(midi), midi);
  EXPECT_EQ(StandardMidiData(RmidData(midi)), midi);

  auto withInfo = RmidData(midi);
  // A LIST chunk of odd size before the data chunk is skipped with its pad byte.
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 12 is just past the 4-byte tag, 4-byte size and 4-byte form type of the outer header,
  // so the LIST chunk sits before the data chunk. Its size of 3 is odd, so 'a', 'b', 'c' is
  // followed by one pad byte, giving 8 + 3 + 1 = 12 bytes.
  withInfo.insert(withInfo.begin() + 12, list.begin(), list.end());
  EXPECT_EQ(StandardMidiData(withInfo), midi);
}

TEST(MciMidi, RejectsDataThatIsNoMidiFile) {
  const auto midi = MidiData(3);
  auto oversized = RmidData(midi);
  // Offset 16 is the low byte of the size field of the first chunk after the 12-byte outer header,
  // stored little-endian.
  oversized[16] = 0xFF;  // the data chunk claims more bytes than the file has
  auto shortHeader = midi;
  // Byte 7 is the last byte of the big-endian header length after "MThd". Setting it to 2 makes
  // the header shorter than the six bytes a standard MIDI header carries.
  shortHeader[7] = 2;
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},        {'M', 'T', 'h', 'd'}, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'R', 'M', 'I', 'D'},
      oversized, shortHeader,          RmidData({'x', 'y', 'z'})};
  // Each case must yield an empty result: no bytes, a bare header tag, an RMID form with no
  // chunks, a size that overruns, a short header, and a data chunk holding no MIDI at all.
  for (const auto& data : cases) EXPECT_TRUE(StandardMidiData(data).empty());
}

// The size is written little-endian whatever the body's length. For example, size 3 gives the
// bytes 3, 0, 0, 0, so a case can claim more or fewer bytes than it carries.
std::vector<std::uint8_t> Chunk(const char* tag, std::uint32_t size,
                                const std::vector<std::uint8_t>& body = {}) {
  std::vector<std::uint8_t> out(tag, tag + 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::uint8_t> Rmid(const std::vector<std::vector<std::uint8_t>>& chunks) {
  // The outer size is set to all ones, so each rejection below has to come from the inner chunk
  // sizes measured against the real buffer length.
  std::vector<std::uint8_t> out = Chunk("RIFF", 0xFFFFFFFF, {'R', 'M', 'I', 'D'});
  for (const auto& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
  return out;
}

TEST(MciMidi, RmidChunkSizesThatLieFindNothing) {
  const auto midi = MidiData(2);
  const auto data = Chunk("data", std::uint32_t(midi.size()), midi);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
  };
  const Case cases[] = {
      {"data chunk of 4 GiB", Rmid({Chunk("data", 0xFFFFFFFF, midi)})},
      {"data chunk one byte past the end",
       Rmid({Chunk("data", std::uint32_t(midi.size() + 1), midi)})},
      {"chunk before data reaching past the end", Rmid({Chunk("LIST", 0xFFFFFFF7), data})},
      {"odd chunk whose pad byte is past the end", Rmid({Chunk("LIST", 1, {'x'})})},
      {"chunk header cut short", Rmid({{'d', 'a', 't', 'a', 9, 0}})},
      {"data chunk holding a cut MIDI header",
       Rmid({Chunk("data", 6, {'M', 'T', 'h', 'd', 0, 0})})},
  };
  for (const auto& [what, file] : cases) EXPECT_TRUE(StandardMidiData(file).empty()) << what;

  // Many empty chunks before the data are walked one by one, each in bounds.
  std::vector<std::vector<std::uint8_t>> many(200000, Chunk("JUNK", 0));
  many.push_back(data);
  EXPECT_EQ(StandardMidiData(Rmid(many)), midi);
}

TEST(MciMidi, ReadsOnlyRegularFilesUpToTheCap) {
  QTemporaryDir dir;
  const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
  const auto midi = MidiData(2);
  WriteBytes(path("song.mid"), midi);
  EXPECT_EQ(ReadMidiFile(path("song.mid")), midi);

  ASSERT_EQ(::mkfifo(path("pipe.mid").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder.mid"));
  // A pipe, a directory and a missing path all fail at the open step with EFOpenError, never by
  // reading.
  for (const char* name : {"pipe.mid", "folder.mid", "missing.mid"}) {
    EXPECT_THROW(ReadMidiFile(path(name)), EFOpenError) << name;
  }
  // A character device that never ends is refused at open as well, rather than being read up to
  // the cap.
  EXPECT_THROW(ReadMidiFile("/dev/zero"), EFOpenError);

  WriteBytes(path("cap.mid"), midi);
  // The cap is inclusive: exactly kMaxMidiFileSize bytes are returned in full, and one byte more
  // raises EReadError instead.
  std::filesystem::resize_file(path("cap.mid"), kMaxMidiFileSize);
  EXPECT_EQ(ReadMidiFile(path("cap.mid")).size(), kMaxMidiFileSize);
  std::filesystem::resize_file(path("cap.mid"), kMaxMidiFileSize + 1);
  EXPECT_THROW(ReadMidiFile(path("cap.mid")), EReadError);
}

TEST(MciMidi, NamedPipeAsMusicFailsToLoadWithoutWaiting) {
  QTemporaryDir dir;
  const std::string pipe = dir.filePath("pipe.mid").toStdString();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The null audio output keeps the test silent. Opening a pipe must return CannotLoadFile without
  // blocking for a writer.
  MciMpvDevice device(MpvPlayer::Options{{"ao", "null"}, {"ao-null-untimed", "yes"}});
  EXPECT_EQ(device.SendString("Open " + pipe + " alias mid", nullptr).error,
            MciError::CannotLoadFile);
  // An empty status reply shows that the failed open left no "mid" alias behind.
  EXPECT_EQ(device.SendString("Status mid mode", nullptr).reply, "");
}

}  // namespace

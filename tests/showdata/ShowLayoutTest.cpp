// The byte layout of a show-data file, pinned by a file built here byte by byte at offsets
// written out by hand (not taken from ShowFormat.h, which the reader and the writer share): the
// reader must find every field where it lies, and the writer must produce exactly these bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "showdata/SaverBase.h"
#include "showdata/ShowWriter.h"

namespace {

constexpr std::size_t kItemStart = 624;
constexpr std::size_t kItemSize = 1296;
constexpr std::size_t kMusicStart = kItemStart + 2 * kItemSize;
constexpr std::size_t kMusicSize = 1157;
constexpr std::size_t kFileSize = kMusicStart + 2 * kMusicSize;

// Every field holds a value of its own; multi-byte numbers have a different value in each
// byte, and the preview and the texts of the second records fill their fields to the last
// byte, so that a field read one byte too wide or too far takes in its neighbour.
const std::string kPreview = "Layout preview " + std::string(113, 'p');  // 128 bytes
const std::string kFullFolder = "D:\\" + std::string(1020, 'f') + "\\";  // 1024 bytes
const std::string kFullName = std::string(124, 'n') + ".mpg";            // 128 bytes
const std::string kFullMusicFolder = "M:\\" + std::string(1020, 'm') + "\\";
const std::string kFullMusicName = std::string(124, 's') + ".wav";
constexpr int kGroupsOn[] = {0, 2, 3, 7, 11, 12, 19, 28, 29};

void Put(std::vector<std::uint8_t>& bytes, std::size_t offset,
         std::initializer_list<std::uint8_t> values) {
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::vector<std::uint8_t> HandBuiltShow() {
  std::vector<std::uint8_t> b(kFileSize, 0);
  PutText(b, 0, "KRV");
  Put(b, 5, {2});  // show kind: video
  PutText(b, 6, kPreview);
  Put(b, 518, {1});                       // random order
  Put(b, 519, {0});                       // random music
  Put(b, 520, {1});                       // fit mode
  Put(b, 524, {0x0D, 0x0C, 0x0B, 0x0A});  // show seconds
  Put(b, 529, {0});                       // exit on mouse move
  Put(b, 530, {1});                       // exit on click
  Put(b, 531, {0});                       // exit on key
  Put(b, 532, {1});                       // close button
  Put(b, 533, {1});                       // shutdown enabled
  Put(b, 534, {0x2F, 0x1E});              // shutdown minutes
  Put(b, 536, {0x11, 0x22, 0x33, 0x44});  // back colour
  Put(b, 540, {1});                       // mute Flash
  Put(b, 544, {2, 0, 0, 0});              // items
  Put(b, 548, {2, 0, 0, 0});              // music
  Put(b, 557, {1});                       // absolute paths
  for (const int group : kGroupsOn) Put(b, 558 + static_cast<std::size_t>(group), {1});

  Put(b, kItemStart, {2});
  PutText(b, kItemStart + 1, "C:\\Videos\\");
  PutText(b, kItemStart + 1025, "clip.avi");
  PutText(b, kItemStart + 1153, ".avi");
  const std::size_t second = kItemStart + kItemSize;
  Put(b, second, {1});
  PutText(b, second + 1, kFullFolder);
  PutText(b, second + 1025, kFullName);
  PutText(b, second + 1153, ".mpeg");

  PutText(b, kMusicStart, "E:\\Music\\");
  PutText(b, kMusicStart + 1024, "first.mp3");
  PutText(b, kMusicStart + kMusicSize, kFullMusicFolder);
  PutText(b, kMusicStart + kMusicSize + 1024, kFullMusicName);
  return b;
}

// The same file with every byte the player does not read set, to show that the fields end
// where they should.
std::vector<std::uint8_t> WithUnusedBytesSet(std::vector<std::uint8_t> b) {
  const auto fill = [&b](std::size_t from, std::size_t to) {
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(from),
              b.begin() + static_cast<std::ptrdiff_t>(to), std::uint8_t{0xEE});
  };
  fill(134, 518);
  fill(521, 524);
  fill(528, 529);
  fill(541, 544);
  fill(552, 557);
  fill(588, 624);
  for (const std::size_t item : {kItemStart, kItemStart + kItemSize})
    fill(item + 1158, item + 1296);
  for (const std::size_t music : {kMusicStart, kMusicStart + kMusicSize})
    fill(music + 1152, music + 1157);
  return b;
}

ShowData DataOfHandBuiltShow() {
  ShowData show;
  show.showKind = ikVideo;
  show.previewText = kPreview;
  show.randomOrder = true;
  show.randomMusic = false;
  show.fitMode = 1;
  show.showSeconds = 0x0A0B0C0D;
  show.exitOnMouseMove = false;
  show.exitOnClick = true;
  show.exitOnKey = false;
  show.closeButton = true;
  show.shutdownEnabled = true;
  show.shutdownMinutes = 0x1E2F;
  show.backColor = 0x44332211;
  show.muteFlash = true;
  show.absolutePaths = true;
  for (const int group : kGroupsOn) show.effectGroups[static_cast<std::size_t>(group)] = true;
  show.items = {{ikVideo, "C:\\Videos\\", "clip.avi", ".avi"},
                {ikFlash, kFullFolder, kFullName, ".mpeg"}};
  show.music = {{"E:\\Music\\", "first.mp3"}, {kFullMusicFolder, kFullMusicName}};
  return show;
}

bool Load(TSaverBase& saver, const std::vector<std::uint8_t>& bytes) {
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  return saver.LoadShow(stream, bytes.size());
}

TEST(ShowLayout, TheReaderFindsEveryFieldOfAHandBuiltFile) {
  const std::vector<std::uint8_t> bytes = WithUnusedBytesSet(HandBuiltShow());
  TSaverBase saver;
  ASSERT_TRUE(Load(saver, bytes));
  EXPECT_TRUE(std::equal(saver.RawHeader().begin(), saver.RawHeader().end(), bytes.begin()));
  EXPECT_EQ(saver.Signature(), "KRV");
  EXPECT_EQ(saver.ShowKind(), ikVideo);
  EXPECT_EQ(saver.PreviewText(), kPreview);
  EXPECT_TRUE(saver.RandomOrder());
  EXPECT_FALSE(saver.RandomMusic());
  EXPECT_EQ(saver.FitMode(), 1);
  EXPECT_EQ(saver.ShowSeconds(), 0x0A0B0C0Du);
  EXPECT_FALSE(saver.ExitOnMouseMove());
  EXPECT_TRUE(saver.ExitOnClick());
  EXPECT_FALSE(saver.ExitOnKey());
  EXPECT_TRUE(saver.CloseButton());
  EXPECT_TRUE(saver.ShutdownEnabled());
  EXPECT_EQ(saver.ShutdownMinutes(), 0x1E2F);
  EXPECT_EQ(saver.BackColor(), 0x44332211u);
  EXPECT_TRUE(saver.MuteFlash());
  EXPECT_EQ(saver.ItemCount(), 2);
  EXPECT_EQ(saver.MusicCount(), 2);
  EXPECT_TRUE(saver.AbsolutePaths());
  for (int group = 0; group < 30; ++group) {
    EXPECT_EQ(saver.EffectGroupOn(group),
              std::find(std::begin(kGroupsOn), std::end(kGroupsOn), group) != std::end(kGroupsOn))
        << "group " << group;
  }

  EXPECT_EQ(saver.ItemKind(0), ikVideo);
  EXPECT_EQ(saver.ItemFolder(0), "C:\\Videos\\");
  EXPECT_EQ(saver.ItemFileName(0), "clip.avi");
  EXPECT_EQ(saver.ItemExtension(0), ".avi");
  EXPECT_EQ(saver.ItemKind(1), ikFlash);
  EXPECT_EQ(saver.ItemFolder(1), kFullFolder);
  EXPECT_EQ(saver.ItemFileName(1), kFullName);
  EXPECT_EQ(saver.ItemExtension(1), ".mpeg");
  EXPECT_EQ(saver.MusicFolder(0), "E:\\Music\\");
  EXPECT_EQ(saver.MusicFileName(0), "first.mp3");
  EXPECT_EQ(saver.MusicFolder(1), kFullMusicFolder);
  EXPECT_EQ(saver.MusicFileName(1), kFullMusicName);
}

TEST(ShowLayout, TheWriterReproducesTheHandBuiltFileExactly) {
  const std::vector<std::uint8_t> expected = HandBuiltShow();
  const std::vector<std::uint8_t> written = EncodeShow(DataOfHandBuiltShow());
  ASSERT_EQ(written.size(), expected.size());
  const auto at = std::mismatch(written.begin(), written.end(), expected.begin()).first;
  EXPECT_EQ(at, written.end()) << "first difference at byte " << (at - written.begin()) << ": "
                               << int{*at} << " written, "
                               << int{expected[static_cast<std::size_t>(at - written.begin())]}
                               << " expected";
}

// Flags are single bytes whose any nonzero value means on: a header with one flag byte set
// turns on that switch and no other.
TEST(ShowLayout, EachFlagIsReadFromItsOwnByte) {
  using Flag = bool (TSaverBase::*)() const;
  const struct {
    std::size_t offset;
    Flag flag;
  } flags[] = {{518, &TSaverBase::RandomOrder},     {519, &TSaverBase::RandomMusic},
               {529, &TSaverBase::ExitOnMouseMove}, {530, &TSaverBase::ExitOnClick},
               {531, &TSaverBase::ExitOnKey},       {532, &TSaverBase::CloseButton},
               {533, &TSaverBase::ShutdownEnabled}, {540, &TSaverBase::MuteFlash},
               {557, &TSaverBase::AbsolutePaths}};
  const auto setOnly = [](std::size_t offset) {
    std::vector<std::uint8_t> bytes(kItemStart, 0);
    PutText(bytes, 0, "KRV");
    Put(bytes, offset, {0x80});
    return bytes;
  };
  for (const auto& set : flags) {
    TSaverBase saver;
    ASSERT_TRUE(Load(saver, setOnly(set.offset)));
    for (const auto& other : flags) {
      EXPECT_EQ((saver.*other.flag)(), &other == &set)
          << "byte " << set.offset << " set, flag of byte " << other.offset;
    }
    for (int group = 0; group < 30; ++group) EXPECT_FALSE(saver.EffectGroupOn(group));
  }
  for (int group = 0; group < 30; ++group) {
    TSaverBase saver;
    ASSERT_TRUE(Load(saver, setOnly(558 + static_cast<std::size_t>(group))));
    for (int other = 0; other < 30; ++other) {
      EXPECT_EQ(saver.EffectGroupOn(other), other == group) << "group " << group << " set";
    }
    for (const auto& flag : flags) EXPECT_FALSE((saver.*flag.flag)());
  }
}

}  // namespace

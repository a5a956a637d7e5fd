#include "players/swf/FlashManager.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "players/TempFiles.h"
#include "showdata/SaverBase.h"
#include "showdata/ShowWriter.h"
#include "tests/swf/SwfBuilder.h"
#include "tests/swf/TempFolder.h"

namespace {

// A Flash show in a temporary folder: movies m0.swf .. and the show file, loaded.
class FlashShow : public ::testing::Test {
 protected:
  // Each movie's item has the extension given for it, ".swf" by default.
  void Load(bool muteFlash, const std::vector<std::vector<std::uint8_t>>& movies,
            const std::vector<std::string>& extensions = {}) {
    ShowData showData;
    showData.showKind = ikFlash;
    showData.muteFlash = muteFlash;
    for (std::size_t i = 0; i < movies.size(); ++i) {
      const std::string name = "m" + std::to_string(i) + ".swf";
      folder.Write(name, movies[i]);
      showData.items.push_back({ikFlash, "", name, i < extensions.size() ? extensions[i] : ".swf"});
    }
    const std::string show = folder.Write("show.dat", EncodeShow(showData));
    std::string dataDir;
    ASSERT_TRUE(saver.Open(show, dataDir));
    saver.SetDataDir(dataDir);
    files.SetFolder(dataDir);
  }

  static std::vector<std::uint8_t> SoundMovie() {
    return SwfBuilder().Tag(19, {1, 2, 3}).ShowFrame().End().Fws();
  }

  TempFolder folder;
  TSaverBase saver;
  TTempFiles files;
  TFlashManager manager{files};
};

TEST_F(FlashShow, NamesTheCopyAfterTheItemIndexAndExtension) {
  EXPECT_EQ(FlashCopyName(folder.Folder(), 3, ".swf"), folder.File("tmpflash0003.swf"));
  EXPECT_EQ(FlashCopyName("C:\\shows\\", 12, ".SWF"), "C:/shows/tmpflash00012.SWF");
}

TEST_F(FlashShow, PlaysTheItemsOwnFileWhenSoundsAreKept) {
  Load(false, {SoundMovie()});
  EXPECT_EQ(manager.GetFile(saver, 0), folder.File("m0.swf"));
  EXPECT_EQ(folder.Count(), 2u);
}

TEST_F(FlashShow, MakesASilentCopyOnceAndDeletesItAtTheEnd) {
  Load(true, {SoundMovie(), SoundMovie()});
  folder.Write("tmpflash0001.swf", {'o', 'l', 'd'});  // left over from an earlier run
  const std::string copy = manager.GetFile(saver, 1);
  EXPECT_EQ(copy, folder.File("tmpflash0001.swf"));
  EXPECT_EQ(TempFolder::Read(copy)[8 + SwfBuilder().Body().size() + 1], 0xFF);
  // A copy made in this run is reused as it stands.
  folder.Write("tmpflash0001.swf", {'m', 'i', 'n', 'e'});
  EXPECT_EQ(manager.GetFile(saver, 1), copy);
  EXPECT_EQ(TempFolder::Read(copy).size(), 4u);
  EXPECT_EQ(manager.GetFile(saver, 0), folder.File("tmpflash0000.swf"));
  EXPECT_EQ(files.Files().size(), 2u);
  files.DeleteAll();
  EXPECT_EQ(folder.Count(), 3u);  // the two movies and the show file
}

TEST_F(FlashShow, PlaysAnLzmaMovieFromItsOwnFile) {
  auto lzma = SoundMovie();
  lzma[0] = 'Z';
  Load(true, {lzma});
  EXPECT_EQ(manager.GetFile(saver, 0), folder.File("m0.swf"));
  EXPECT_TRUE(files.Files().empty());
  EXPECT_EQ(folder.Count(), 2u);
}

TEST_F(FlashShow, ADamagedMovieLeavesNoCopy) {
  Load(true, {SwfBuilder().Tag(19, {1, 2, 3}).Fws()});
  EXPECT_THROW(manager.GetFile(saver, 0), EReadError);
  EXPECT_EQ(folder.Count(), 2u);
}

// The copy's name is built from the item's extension: anything but a dot and letters or digits
// could name a file elsewhere, so the copy cannot be created.
TEST_F(FlashShow, AnExtensionOtherThanADotAndLettersOrDigitsIsTheItemsError) {
  const std::vector<std::string> bad{"", ".", "swf", "/../", ".s/f", ".sw f", ".s\\f"};
  Load(true, std::vector(bad.size(), SoundMovie()), bad);
  for (int i = 0; i < static_cast<int>(bad.size()); ++i)
    EXPECT_THROW(manager.GetFile(saver, i), EFCreateError) << '"' << bad[i] << '"';
  EXPECT_TRUE(files.Files().empty());
  EXPECT_EQ(folder.Count(), bad.size() + 1);
}

}  // namespace

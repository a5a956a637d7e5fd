#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <memory>

#include "LiveCounts.h"
#include "MediaFiles.h"
#include "ShowFixture.h"
#include "host/ShowSaver.h"
#include "players/media/MediaPlayer.h"
#include "showdata/SaverBase.h"

namespace {

constexpr int kItems = 30;

// A show of three items of one kind in order, in a preview window (which keeps its size) on the
// null outputs. Pictures stay a second, so that they are counted once their transition is over.
class LongShowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TMediaPlayer::SetPlayerOptions({{"vo", "null"}, {"ao", "null"}, {"ao-null-untimed", "yes"}});
  }
  ~LongShowTest() override { window_.reset(); }

  TfrmShowSaver& Start(std::uint8_t kind, const std::string& extension,
                       const std::function<void(const std::string& path, int i)>& write) {
    ShowData showData;
    showData.showKind = kind;
    showData.showSeconds = kind == ikPicture ? 1 : 0;
    showData.exitOnMouseMove = showData.exitOnClick = showData.exitOnKey = false;
    for (int i = 0; i < 3; ++i)
      showData.items.push_back({kind, "", "item" + std::to_string(i) + extension, extension});
    show_ = std::make_unique<TTestShow>(showData);
    for (int i = 0; i < 3; ++i) write(show_->Folder() + showData.items[i].fileName, i);
    window_ = std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), 0});
    window_->IsPreview = true;
    window_->setGeometry(0, 0, 640, 480);
    window_->show();
    return *window_;
  }

  // The counts once the first item has played, and once the thirtieth has. Whether the file of
  // the item that ended, or of the one loading next, is still open depends on the moment: those
  // are counted apart, and never more than the two.
  void ExpectSameCountsAfterTheFirstAndTheLastItem() {
    ASSERT_TRUE(PlayItems(window_->CurrentItem, 3, 1));
    ASSERT_TRUE(ItemDone());
    int itemFiles = 0;
    const LiveCounts first = CountLive(*window_, show_->Folder(), &itemFiles);
    EXPECT_LE(itemFiles, 2);
    ASSERT_TRUE(PlayItems(window_->CurrentItem, 3, kItems - 1));
    ASSERT_TRUE(ItemDone());
    // A player's threads open and close descriptors of their own as items start and end: what
    // was held after the first item must be held again at some moment, and a leak never lets
    // the count come back.
    LiveCounts last;
    const bool same = QTest::qWaitFor(
        [&] {
          itemFiles = 0;
          last = CountLive(*window_, show_->Folder(), &itemFiles);
          return last == first;
        },
        10000);
    EXPECT_TRUE(same) << last << " after the last item, " << first << " after the first";
    EXPECT_LE(itemFiles, 2);
  }
  // A picture is done when the window waits for the next item; a video the moment it ends.
  bool ItemDone() const {
    return window_->Saver->ShowSeconds() == 0 ||
           QTest::qWaitFor([&] { return window_->Timer1->isActive(); }, 20000);
  }

  std::unique_ptr<TTestShow> show_;
  std::unique_ptr<TfrmShowSaver> window_;
};

TEST_F(LongShowTest, PicturesHoldNothingMoreAfterThirtyItems) {
  Start(ikPicture, ".bmp", [](const std::string& path, int i) {
    QImage picture(320, 240, QImage::Format_RGB888);
    picture.fill(QColor::fromHsv(i * 120, 200, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  });
  ExpectSameCountsAfterTheFirstAndTheLastItem();
}

TEST_F(LongShowTest, VideosHoldNothingMoreAfterThirtyItems) {
  Start(ikVideo, ".y4m", [](const std::string& path, int i) { WriteY4m(path, 320, 240, 3 + i); });
  ExpectSameCountsAfterTheFirstAndTheLastItem();
  EXPECT_EQ(MpvPlayer::Live(), 2);  // one plays, the other loads the next video
}

}  // namespace

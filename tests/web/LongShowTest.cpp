/*
 * Plays a show of three items of one kind round and round until thirty have played, once with
 * Flash movies and once with animated web pages. It counts the live objects the show window holds
 * after the first item and again after the last, and requires the two counts to be equal. For
 * Flash, it also requires that a single page has served every movie.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "host/ShowSaver.h"
#include "tests/host/ShowFixture.h"
#include "tests/media/LiveCounts.h"
#include "tests/web/TestMovies.h"

namespace {

constexpr int kItems = 30;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A show of three items of one kind, in order and at once one after the other, in a window of
// 640 × 480.
class LongWebShowTest : public ::testing::Test {
 protected:
  // Destroys the window explicitly before the show whose folder and files it plays from.
  ~LongWebShowTest() override { window_.reset(); }

  // A show interval of 0 and no exit on input make items follow as soon as each ends. Files are
  // written only after TTestShow exists, since their folder comes from it, and before the window
  // that plays them.
  void Start(std::uint8_t kind, const std::string& extension,
             const std::function<std::string(int i)>& contents) {
    ShowData showData;
    showData.showKind = kind;
    showData.showSeconds = 0;
    showData.muteFlash = true;
    showData.exitOnMouseMove = showData.exitOnClick = showData.exitOnKey = false;
    for (int i = 0; i < 3; ++i)
      showData.items.push_back({kind, "", "item" + std::to_string(i) + extension, extension});
    show_ = std::make_unique<TTestShow>(showData);
    for (int i = 0; i < 3; ++i) Write(show_->Folder() + showData.items[i].fileName, contents(i));
    window_ = std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), 0});
    window_->setGeometry(0, 0, 640, 480);
    window_->show();
  }

  // The counts once the first item has played, and once the thirtieth has.
  void ExpectSameCountsAfterTheFirstAndTheLastItem() {
    ASSERT_TRUE(PlayItems(window_->CurrentItem, 3, 1, 60000));
    // The baseline, taken after the first item.
    const LiveCounts first = CountLive(*window_);
    // kItems - 1 more items bring the total to thirty.
    ASSERT_TRUE(PlayItems(window_->CurrentItem, 3, kItems - 1));
    EXPECT_EQ(CountLive(*window_), first);
  }

  std::unique_ptr<TTestShow> show_;
  std::unique_ptr<TfrmShowSaver> window_;
};

TEST_F(LongWebShowTest, FlashMoviesHoldNothingMoreAfterThirtyItems) {
  Start(ikFlash, ".swf", [](int i) {
    // Gives 6, 7 and 8 frames and a different colour for each item: 0x204080 times 1, 2 and 3.
    const auto bytes = CountingMovie(6 + i, 24, 400, 300, 0x204080u * std::uint32_t(i + 1));
    return std::string(bytes.begin(), bytes.end());
  });
  ExpectSameCountsAfterTheFirstAndTheLastItem();
  EXPECT_EQ(TFlashControl::LivePages(), 1);  // one page for every movie
}

TEST_F(LongWebShowTest, WebPagesHoldNothingMoreAfterThirtyItems) {
  Start(ikWebsite, ".html", [](int i) {
    // Gives the backgrounds #100, #400 and #700 for the three items.
    return "<html><body style='background:#" + std::to_string(100 + 300 * i) +
           "'><canvas id=c></canvas><script>setInterval(() => "
           "c.getContext('2d').fillRect(Math.random() * 300, 0, 9, 9), 20)</script></body></html>";
  });
  ExpectSameCountsAfterTheFirstAndTheLastItem();
}

}  // namespace

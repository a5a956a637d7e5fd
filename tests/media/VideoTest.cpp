/*
 * Runs a video show in a preview window on null outputs. Start writes one item per file name with
 * the given fit mode and blue-ish back colour, lets the caller create the files, then shows the
 * window, which starts item 0 on VideoPlayer's mdp. The tests check how the pnVedeo panel and the
 * player's DisplayRect follow the fit mode. They also check that an end arms Timer1 for 10 ms to
 * move to the next item, that the next file is loaded ahead, that StopAny makes an end harmless,
 * and that an unopenable file gives one error report through WhenModal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "MediaFiles.h"
#include "ShowFixture.h"
#include "host/ShowError.h"
#include "host/ShowSaver.h"
#include "players/media/MediaPlayer.h"
#include "players/media/VideoPlayer.h"

namespace {

// A video show in a 1024 × 768 window (a preview window, which keeps its size), on the null
// outputs.
class VideoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TMediaPlayer::SetPlayerOptions({{"vo", "null"}, {"ao", "null"}, {"ao-null-untimed", "yes"}});
  }
  ~VideoTest() override { window_.reset(); }

  // One item per file name; the files are made by the caller in Folder().
  TfrmShowSaver& Start(std::uint8_t fitMode, const std::vector<std::string>& files,
                       const std::function<void(const std::string& folder)>& makeFiles) {
    ShowData showData;
    showData.showKind = ikVideo;
    showData.fitMode = fitMode;
    showData.backColor = 0x00204080;
    for (const auto& file : files) showData.items.push_back({ikVideo, "", file, ".y4m"});
    show_ = std::make_unique<TTestShow>(showData);
    makeFiles(show_->Folder());
    window_ = std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), 0});
    window_->IsPreview = true;
    window_->setGeometry(0, 0, 1024, 768);
    window_->show();
    return *window_;
  }
  TfrmShowSaver& StartOne(std::uint8_t fitMode, int width, int height, int frames = 3) {
    return Start(fitMode, {"v.y4m"}, [&](const std::string& folder) {
      WriteY4m(folder + "v.y4m", width, height, frames);
    });
  }

  std::unique_ptr<TTestShow> show_;
  std::unique_ptr<TfrmShowSaver> window_;
};

TEST_F(VideoTest, PanelAndPictureFollowTheFitMode) {
  struct Case {
    int fitMode, width, height;
    QRect panel, display;
  };
  // In the 1024×768 window, mode 2 scales 640×360 by 1024/640 = 1.6 to 1024×576, leaving (768 −
  // 576) / 2 = 96 above. Mode 0 centres 320×240 at (1024 − 320) / 2 = 352 and (768 − 240) / 2 =
  // 264. For 1280×960, the same sums give −128 and −96. DisplayRect is relative to the panel and
  // always starts at 0, 0.
  const Case cases[] = {
      {1, 320, 240, {0, 0, 1024, 768}, {0, 0, 1024, 768}},        // the panel filled
      {1, 640, 360, {0, 0, 1024, 768}, {0, 0, 1024, 768}},        // proportions not kept
      {2, 320, 240, {0, 0, 1024, 768}, {0, 0, 1024, 768}},        // proportional
      {2, 640, 360, {0, 96, 1024, 576}, {0, 0, 1024, 576}},       // bars above and below
      {0, 320, 240, {352, 264, 320, 240}, {0, 0, 320, 240}},      // natural size, centred
      {0, 1280, 960, {-128, -96, 1280, 960}, {0, 0, 1280, 960}},  // larger than the window
      {7, 320, 240, {352, 264, 320, 240}, {0, 0, 320, 240}},      // any other mode as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.fitMode << ", " << c.width << "x" << c.height);
    TfrmShowSaver& window = StartOne(static_cast<std::uint8_t>(c.fitMode), c.width, c.height);
    ASSERT_NE(window.VideoPlayer->mdp, nullptr);
    EXPECT_EQ(window.VideoPlayer->mdp->objectName(), "Player_1");
    EXPECT_EQ(window.VideoPlayer->mdp->Display(), window.pnVedeo);
    EXPECT_EQ(window.pnVedeo->geometry(), c.panel);
    EXPECT_EQ(window.VideoPlayer->mdp->DisplayRect(), c.display);
    EXPECT_TRUE(window.pnVedeo->isVisible());
    // The colour 0x00204080 is expected as red 0x80, green 0x40 and blue 0x20, so its low byte is
    // read as red.
    EXPECT_EQ(window.pnVedeo->palette().color(QPalette::Window), QColor(0x80, 0x40, 0x20));
    EXPECT_TRUE(window.VideoPlayer->VideoPlaying);
    EXPECT_EQ(window.TraceLine, "000");
    EXPECT_EQ(window.TraceFunction, "");
    window_.reset();
  }
}

TEST_F(VideoTest, TheEndOfAVideoStartsTheNextItemAfterTenMilliseconds) {
  TfrmShowSaver& window = Start(1, {"a.y4m", "b.y4m"}, [](const std::string& folder) {
    WriteY4m(folder + "a.y4m", 64, 48, 5);
    WriteY4m(folder + "b.y4m", 32, 32, 5);
  });
  std::vector<std::pair<int, bool>> timerAtEnds;  // Timer1's interval and state after each end
  // The wrapper keeps the window's own handling and records Timer1's interval and whether it runs
  // just after each end.
  window.VideoPlayer->mdp->OnNotify = [&window, &timerAtEnds](QObject* sender) {
    window.mdpNotify(sender);
    timerAtEnds.push_back({window.Timer1->interval(), window.Timer1->isActive()});
  };
  // The end has not come yet: a notification now changes nothing.
  window.mdpNotify(window.VideoPlayer->mdp);
  EXPECT_FALSE(window.Timer1->isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.CurrentItem == 1; }, 10000));
  // The second video is only 32×32, but fit mode 1 still stretches it over the whole panel.
  EXPECT_EQ(window.VideoPlayer->mdp->DisplayRect(), QRect(0, 0, 1024, 768));
  // By the time item 1 is current, the 10 ms timer has fired and been stopped, not left running.
  EXPECT_FALSE(window.Timer1->isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.CurrentItem == 0; }, 10000));
  ASSERT_GE(timerAtEnds.size(), 2u);
  EXPECT_EQ(timerAtEnds[0], std::make_pair(10, true));
  EXPECT_EQ(timerAtEnds[1], std::make_pair(10, true));
}

TEST_F(VideoTest, TheNextVideoInOrderIsLoadedWhileTheOneBeforePlays) {
  int reports = 0;
  std::function<void(QWidget*)> onReport = [&](QWidget* modal) {
    ++reports;
    modal->close();
  };
  // Every modal report is counted and closed. None is expected here.
  WhenModal(onReport);
  TfrmShowSaver& window = Start(1, {"a.y4m", "b.y4m"}, [](const std::string& folder) {
    WriteY4m(folder + "a.y4m", 64, 48, 25);
    WriteY4m(folder + "b.y4m", 32, 32, 5);
  });
  // Gone from its folder once the first video has ended, the second still plays: it was loaded.
  const std::string second = show_->Folder() + "b.y4m";
  window.VideoPlayer->mdp->OnNotify = [&window, &second](QObject* sender) {
    // The file is removed while item 0 is still current, that is, at the first end and before the
    // window moves on. Playing item 1 then depends on the earlier load.
    if (window.CurrentItem == 0) std::remove(second.c_str());
    window.mdpNotify(sender);
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.CurrentItem == 1; }, 10000));
  EXPECT_EQ(window.VideoPlayer->mdp->FileName(), second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.CurrentItem == 0; }, 10000));
  EXPECT_EQ(reports, 0);
}

TEST_F(VideoTest, AfterStopAnyTheEndOfTheVideoIsIgnored) {
  TfrmShowSaver& window = StartOne(2, 64, 48, 5);
  bool ended = false;
  window.VideoPlayer->mdp->OnNotify = [&](QObject* sender) {
    window.mdpNotify(sender);
    ended = true;
  };
  // StopAny hides the panel and clears VideoPlaying straight away. The player still delivers its
  // end afterwards, and that end must not arm Timer1.
  window.StopAny();
  EXPECT_FALSE(window.VideoPlayer->VideoPlaying);
  EXPECT_FALSE(window.pnVedeo->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
  EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(VideoTest, AFileThatCannotBeOpenedGivesOneReportAtStepFiveAndNoFurtherItem) {
  int reports = 0;
  QStringList lines;
  std::function<void(QWidget*)> onReport = [&](QWidget* modal) {
    ++reports;
    if (auto* report = qobject_cast<TfrmShowError*>(modal))
      lines = report->Memo1->toPlainText().split('\n');
    modal->close();
  };
  WhenModal(onReport);
  TfrmShowSaver& window = Start(1, {"broken.y4m", "good.y4m"}, [](const std::string& folder) {
    WriteText(folder + "broken.y4m", "YUV4MPEG2 but nothing a decoder could use");
    WriteY4m(folder + "good.y4m", 32, 32, 3);
  });
  // The report is closed by the WhenModal handler during Start, so a single report has already
  // come and gone when Start returns.
  EXPECT_EQ(reports, 1);
  ASSERT_EQ(lines.size(), 6);
  EXPECT_TRUE(lines[0].startsWith("Error Message:Cannot open the file")) << lines[0].toStdString();
  EXPECT_EQ(lines[1], "Error    Code:0");
  EXPECT_EQ(lines[2], "function     :PlayVideo");
  // The report places the failure at step 5 of PlayVideo, and afterwards the trace fields are
  // reset.
  EXPECT_EQ(lines[3], "Lines     :5");
  EXPECT_EQ(lines[4], "Object     :");
  EXPECT_EQ(lines[5], "Error Class:EMCIDeviceError");
  EXPECT_EQ(window.TraceLine, "000");
  EXPECT_EQ(window.TraceFunction, "");
  EXPECT_TRUE(window.pnVedeo->isVisible());
  // Everything queued behind the report has run once this call comes round.
  bool drained = false;
  // A queued call runs only after the events queued before it, so by then any follow-up of the
  // report has had its turn.
  QMetaObject::invokeMethod(
      &window, [&drained] { drained = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return drained; }, 10000));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The show stays on item 0 with Timer1 off: the failure does not move on to good.y4m.
  EXPECT_EQ(window.CurrentItem, 0);
  EXPECT_FALSE(window.Timer1->isActive());
}

}  // namespace

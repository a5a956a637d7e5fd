/*
 * Exercises TMediaPlayer with mpv options set once per suite. Open takes the file name from
 * SetFileName and fills DisplayRect and Length. Play runs the file, and its end reaches OnNotify,
 * where the fixture records position and length. A failed Open throws EMCIDeviceError naming the
 * file and leaves Play throwing until a good file is opened. Prefetch loads a later file while the
 * current one plays, so the next Open of that name uses it. The drawing fixture shows a real
 * window and samples the centre pixel of the player's OpenGL surface to see which frame is on
 * screen.
 */
#include "players/media/MediaPlayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <QTest>

#include "MediaFiles.h"
#include "platform/Errors.h"

namespace {

class MediaPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The null video and audio outputs let files play without a display. The untimed null audio
    // keeps playback from waiting on real time.
    TMediaPlayer::SetPlayerOptions({{"vo", "null"}, {"ao", "null"}, {"ao-null-untimed", "yes"}});
  }
  MediaPlayerTest() {
    // Every end is logged with the position and length at that moment, and the sender must be the
    // player itself, not some other object.
    player_->OnNotify = [this](QObject* sender) {
      EXPECT_EQ(sender, player_);
      ends_.push_back({player_->Position(), player_->Length()});
    };
  }
  std::string File(const char* name) const { return dir_.filePath(name).toStdString(); }
  void Open(const std::string& path) {
    player_->SetFileName(path);
    player_->Open();
  }
  bool WaitForEnds(std::size_t count) {
    return QTest::qWaitFor([&] { return ends_.size() >= count; }, 10000);
  }

  QTemporaryDir dir_;
  QWidget window_;
  // The window is the Qt parent of the player and frees it. Because window_ is declared before
  // player_, the parent already exists when this initialiser runs.
  TMediaPlayer* player_ = new TMediaPlayer(&window_);
  std::vector<std::pair<std::int32_t, std::int32_t>> ends_;  // position and length at each end
};

TEST_F(MediaPlayerTest, OpenGivesTheNaturalSizeAndTheEndIsReportedWithPositionAtLength) {
  WriteY4m(File("a.y4m"), 320, 240, 10);
  Open(File("a.y4m"));
  EXPECT_EQ(player_->DisplayRect(), QRect(0, 0, 320, 240));
  // The expected lengths work out to 40 per frame: 10 frames give 400 here, and 5 frames give 200
  // further down.
  EXPECT_EQ(player_->Length(), 400);
  EXPECT_EQ(player_->Position(), 0);
  player_->Play();
  ASSERT_TRUE(WaitForEnds(1));
  // The pause gives a stray second end notification time to arrive before the count is checked.
  QTest::qWait(50);
  ASSERT_EQ(ends_.size(), 1u);
  // At the end, the reported position has reached the length.
  EXPECT_GE(ends_[0].first, ends_[0].second);
  EXPECT_EQ(ends_[0].second, 400);

  // The next file replaces it at once.
  WriteY4m(File("b.y4m"), 64, 48, 5);
  Open(File("b.y4m"));
  EXPECT_EQ(player_->DisplayRect(), QRect(0, 0, 64, 48));
  EXPECT_LT(player_->Position(), player_->Length());
  player_->Play();
  ASSERT_TRUE(WaitForEnds(2));
}

TEST_F(MediaPlayerTest, FileThatCannotBeOpenedThrowsAndLeavesThePlayerUsable) {
  WriteY4m(File("good.y4m"), 32, 32, 5);
  WriteText(File("text.avi"), "not a video at all, just some words");
  WriteText(File("empty.mp4"), "");
  // The first 20 bytes of a good file make a file that starts correctly but breaks off inside its
  // header.
  WriteTruncated(File("good.y4m"), File("header.y4m"), 20);
  for (const char* name : {"missing.avi", "text.avi", "empty.mp4", "header.y4m"}) {
    SCOPED_TRACE(name);
    player_->SetFileName(File(name));
    try {
      player_->Open();
      ADD_FAILURE() << "no error";
    } catch (const EMCIDeviceError& error) {
      // The error message must name the file that failed.
      EXPECT_NE(error.Message().find(name), std::string::npos) << error.Message();
    }
    // After a failed open, nothing is loaded: Play throws and Length is 0. The good file
    // afterwards shows the player still works.
    EXPECT_THROW(player_->Play(), EMCIDeviceError);
    EXPECT_EQ(player_->Length(), 0);
  }
  Open(File("good.y4m"));
  player_->Play();
  ASSERT_TRUE(WaitForEnds(1));
}

TEST_F(MediaPlayerTest, VideoCutShortEndsLikeAFinishedOne) {
  WriteY4m(File("long.y4m"), 64, 48, 50);
  // Half of the frames, the last one incomplete.
  WriteTruncated(File("long.y4m"), File("cut.y4m"), 25 * (64 * 48 * 3 / 2 + 6) + 1000);
  Open(File("cut.y4m"));
  player_->Play();
  ASSERT_TRUE(WaitForEnds(1));
  EXPECT_GE(ends_[0].first, ends_[0].second);
}

TEST_F(MediaPlayerTest, SoundWithoutPictureHasNoSizeAndEnds) {
  WriteWav(File("a.wav"), 200);
  Open(File("a.wav"));
  EXPECT_EQ(player_->DisplayRect(), QRect(0, 0, 0, 0));
  player_->Play();
  ASSERT_TRUE(WaitForEnds(1));
}

TEST_F(MediaPlayerTest, OpenTakesOverTheFileLoadedWhileTheOneBeforePlayed) {
  WriteY4m(File("a.y4m"), 320, 240, 25);
  WriteY4m(File("b.y4m"), 64, 48, 5);
  Open(File("a.y4m"));
  player_->Play();
  // The false argument is the same flag the drawing cases call anySize.
  player_->Prefetch(File("b.y4m"), false);
  ASSERT_TRUE(WaitForEnds(1));
  // Already loaded: a file that is gone from its folder by now still plays.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(File("b.y4m"))));
  Open(File("b.y4m"));
  EXPECT_EQ(player_->DisplayRect(), QRect(0, 0, 64, 48));
  EXPECT_EQ(player_->Length(), 200);
  EXPECT_EQ(player_->Position(), 0);
  player_->Play();
  ASSERT_TRUE(WaitForEnds(2));
  EXPECT_GE(ends_[1].first, ends_[1].second);
  EXPECT_EQ(ends_[1].second, 200);

  // The player that played the first file loads the third.
  WriteY4m(File("c.y4m"), 32, 32, 5);
  // Prefetch followed at once by Open still has to give c's own size.
  player_->Prefetch(File("c.y4m"), false);
  Open(File("c.y4m"));
  EXPECT_EQ(player_->DisplayRect(), QRect(0, 0, 32, 32));
  player_->Play();
  ASSERT_TRUE(WaitForEnds(3));
}

TEST_F(MediaPlayerTest, AFileLoadedInVainLeavesOpenAsItWas) {
  WriteY4m(File("good.y4m"), 64, 48, 5);
  WriteY4m(File("other.y4m"), 32, 32, 5);
  WriteText(File("text.avi"), "not a video at all, just some words");
  struct Case {
    const char* prefetched;
    const char* opened;
    QSize size;  // empty when the open fails
  };
  // A prefetch of a missing or unreadable file must leave Open failing exactly as it would without
  // the prefetch. A prefetch of a different file must not stand in for the file that is actually
  // opened.
  const Case cases[] = {
      {"missing.avi", "missing.avi", {}},
      {"text.avi", "text.avi", {}},
      {"other.y4m", "good.y4m", {64, 48}},  // not the file expected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefetched);
    player_->Prefetch(File(c.prefetched), false);
    player_->SetFileName(File(c.opened));
    if (c.size.isEmpty()) {
      try {
        player_->Open();
        ADD_FAILURE() << "no error";
      } catch (const EMCIDeviceError& error) {
        // The message has to quote the opened path in full, inside the text "Cannot open the
        // file".
        EXPECT_NE(error.Message().find("Cannot open the file \"" + File(c.opened) + "\""),
                  std::string::npos)
            << error.Message();
      }
      EXPECT_THROW(player_->Play(), EMCIDeviceError);
      continue;
    }
    player_->Open();
    EXPECT_EQ(player_->DisplayRect(), QRect(QPoint(0, 0), c.size));
    player_->Play();
    ASSERT_TRUE(WaitForEnds(1));
  }
}

TEST_F(MediaPlayerTest, CloseForgetsTheFileAndItsPendingEnd) {
  WriteY4m(File("a.y4m"), 32, 32, 100);
  Open(File("a.y4m"));
  // Closing right after Open with a 100-frame file checks that the close resets length and
  // position to 0 and blocks Play.
  player_->Close();
  EXPECT_EQ(player_->Length(), 0);
  EXPECT_EQ(player_->Position(), 0);
  EXPECT_THROW(player_->Play(), EMCIDeviceError);
  // The 200 ms wait gives any end left queued from the closed file time to reach OnNotify. None
  // must arrive.
  QTest::qWait(200);
  EXPECT_TRUE(ends_.empty());
}

// With the real video output: the file loaded while the open one plays shows its first frame the
// moment the open one ends, before the show opens it, where it fills the same rectangle.
class MediaPlayerDrawingTest : public ::testing::Test {
 protected:
  // Unlike the suite above, video goes to a real output here. Only the audio is null.
  static void SetUpTestSuite() { TMediaPlayer::SetPlayerOptions({{"ao", "null"}}); }
  void SetUp() override {
    // The offscreen platform has no display to draw into, so the test is skipped there.
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a display";
    window_.resize(320, 240);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    player_->SetDisplay(&window_);
    player_->OnNotify = [this](QObject*) { ++ends_; };
  }
  std::string File(const char* name) const { return dir_.filePath(name).toStdString(); }
  // The colour in the middle of the picture: 'R' red, 'G' green, '-' anything else.
  char Shown() {
    // The player's OpenGL surface is found as a child of the window, and its framebuffer is
    // grabbed directly rather than the screen.
    auto* surface = window_.findChild<QOpenGLWidget*>();
    const QImage picture = surface->grabFramebuffer();
    const QColor c = picture.pixelColor(picture.rect().center());
    // The wide thresholds tolerate colour conversion, so the solid test frames are still
    // classified as clearly red or green.
    if (c.red() > 160 && c.green() < 90) return 'R';
    if (c.green() > 160 && c.red() < 90) return 'G';
    return '-';
  }

  QTemporaryDir dir_;
  QWidget window_;
  TMediaPlayer* player_ = new TMediaPlayer(&window_);
  int ends_ = 0;
};

TEST_F(MediaPlayerDrawingTest, TheNextFileShowsAtTheEndWhereItFillsTheSameRectangle) {
  WriteSolidY4m(File("red.y4m"), 320, 240, 25, 81, 90, 240);
  WriteSolidY4m(File("green.y4m"), 320, 240, 5, 145, 54, 34);
  WriteSolidY4m(File("small.y4m"), 64, 48, 5, 145, 54, 34);
  struct Case {
    const char* next;
    bool anySize;
    char shownAtEnd;
  };
  // Each case fixes whether the prefetched file's first frame appears the moment the red video
  // ends, or whether the red last frame stays until the show opens the next file.
  const Case cases[] = {
      {"green.y4m", false, 'G'},  // the same natural size
      {"small.y4m", true, 'G'},   // stretched to the display rectangle
      {"small.y4m", false, 'R'},  // laid out anew by the show: the last frame stays until then
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.next) + (c.anySize ? ", any size" : ""));
    ends_ = 0;
    player_->SetFileName(File("red.y4m"));
    player_->Open();
    player_->SetDisplayRect(window_.rect());
    player_->Play();
    player_->Prefetch(File(c.next), c.anySize);
    // Only the first end matters here. The colour check that follows waits for the frame that
    // appears at that end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends_ == 1; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == c.shownAtEnd; }, 3000));
    // The second look, 300 ms later, checks that the picture seen at the end stays put rather than
    // flickering over.
    QTest::qWait(300);
    EXPECT_EQ(Shown(), c.shownAtEnd);
    // Opened and played, the next file shows in every case.
    player_->SetFileName(File(c.next));
    player_->Open();
    player_->SetDisplayRect(window_.rect());
    player_->Play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == 'G'; }, 3000));
  }
}

}  // namespace

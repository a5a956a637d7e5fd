#include "players/web/FlashControl.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "tests/swf/TempFolder.h"
#include "tests/web/TestMovies.h"
#include "tests/web/WaitFor.h"

namespace {

class FlashControl : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(640, 480);
    window.show();
    control = new TFlashControl(&window);
  }

  TempFolder folder;
  QWidget window;
  TFlashControl* control = nullptr;
};

TEST_F(FlashControl, PlaysAMovieToItsLastFrame) {
  const std::string movie = folder.Write("count.swf", CountingMovie(48, 24));
  control->show();
  control->AlignToParent();
  EXPECT_EQ(control->geometry(), window.rect());
  control->SetBackgroundColor(0x02996633);
  control->SetScaleMode(0);
  control->SetMovie(movie);
  EXPECT_EQ(control->TotalFrames(), 48);
  EXPECT_EQ(control->FrameNum(), 0);
  control->Play();
  // The frames go forward one after another, through the middle of the movie, to the last.
  std::vector<int> seen;
  EXPECT_TRUE(WaitFor([&] {
    if (seen.empty() || seen.back() != control->FrameNum()) seen.push_back(control->FrameNum());
    return control->FrameNum() == 47;
  }));
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int f) { return f > 0 && f < 47; }));
}

TEST_F(FlashControl, EstimatesTheFrameOfAnActionScript3MovieFromItsPlayingTime) {
  control->show();
  // Four seconds long, so that a busy machine stops it well before its end.
  control->SetMovie(folder.Write("as3.swf", CountingMovie(96, 24, 400, 300, 0xCC2020, true)));
  EXPECT_EQ(control->TotalFrames(), 96);
  QTest::qWait(200);
  EXPECT_EQ(control->FrameNum(), 0);  // not playing yet
  control->Play();
  ASSERT_TRUE(WaitFor([&] { return control->FrameNum() >= 2; }, 5000));
  control->Stop();
  const int stopped = control->FrameNum();
  EXPECT_LT(stopped, 95);
  QTest::qWait(300);
  EXPECT_EQ(control->FrameNum(), stopped);  // a stopped movie stays where it is
  control->Play();
  EXPECT_TRUE(WaitFor([&] { return control->FrameNum() == 95; }, 10000));
  QTest::qWait(300);
  EXPECT_EQ(control->FrameNum(), 95);  // the last frame, once its playing time has passed
}

TEST_F(FlashControl, ReportsMoviesItCannotPlay) {
  const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'};
  EXPECT_THROW(control->SetMovie(folder.Write("text.swf", text)), EControlError);
  EXPECT_THROW(control->SetMovie(folder.File("missing.swf")), EInOutError);
  auto truncated = CountingMovie(12, 24);
  truncated.resize(truncated.size() / 2);
  EXPECT_THROW(control->SetMovie(folder.Write("cut.swf", truncated)), EReadError);
  // The control still plays a good movie afterwards.
  control->SetMovie(folder.Write("good.swf", CountingMovie(12, 24)));
  EXPECT_EQ(control->TotalFrames(), 12);
}

// A frame report reaches the control some time after the page sent it: the last report of one
// movie may come after the next movie started loading. It must not put a short next movie at
// its last frame. The test keeps the page's last report and sends it again, late.
TEST_F(FlashControl, IgnoresALateFrameReportOfThePreviousMovie) {
  control->show();
  QWebEnginePage* page = control->findChild<QWebEngineView*>()->page();
  control->SetMovie(folder.Write("long.swf", CountingMovie(12, 24)));
  page->runJavaScript(R"((() => {
    const log = console.log;
    console.log = (text) => {
      if (String(text).startsWith("showsaver:frame")) window.lastReport = text;
      log(text);
    };
  })())");
  control->Play();
  ASSERT_TRUE(WaitFor([&] { return control->FrameNum() == 11; }));
  control->SetMovie(folder.Write("short.swf", CountingMovie(3, 24)));
  bool replayed = false;
  page->runJavaScript("console.log(window.lastReport)", [&](const QVariant&) { replayed = true; });
  ASSERT_TRUE(WaitFor([&] { return replayed; }));
  QTest::qWait(300);
  EXPECT_EQ(control->FrameNum(), 0);
  control->Play();  // the reports of the short movie itself still count
  EXPECT_TRUE(WaitFor([&] { return control->FrameNum() == 2; }));
}

// Ruffle keeps part of what a movie used for as long as its page lives: each movie plays in a
// frame of its own, and the frames of earlier movies go.
TEST_F(FlashControl, PlaysEachMovieInAFreshFrameAndDropsTheOldOnes) {
  QWebEnginePage* page = control->findChild<QWebEngineView*>()->page();
  const auto run = [&](const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
      result = value;
      done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done; }));
    return result;
  };
  const QString current = "document.querySelector('#box > iframe:not(.spare)').contentWindow";
  control->show();
  for (int i = 0; i < 4; ++i) {
    control->SetMovie(folder.Write("movie.swf", CountingMovie(12, 24)));
    EXPECT_FALSE(run(current + ".playedBefore").toBool()) << "movie " << i;
    run(current + ".playedBefore = true");
    control->Play();
    ASSERT_TRUE(WaitFor([&] { return control->FrameNum() == 11; }));
  }
  // The current movie's frame, and one made ready for the next.
  EXPECT_TRUE(WaitFor([&] { return run("document.querySelectorAll('iframe').length") == 2; }));
}

// The show ends while the control waits for its page and movie: told to quit, or told to quit
// after the control was freed (as the show window's exit does). The wait ends at once, without
// an error, instead of running the event loop on until its time-out.
TEST_F(FlashControl, StopsWaitingForTheMovieWhenTheApplicationQuits) {
  const std::string movie = folder.Write("count.swf", CountingMovie(12, 24));
  for (const bool freed : {false, true}) {
    if (!control) control = new TFlashControl(&window);
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(50, [&] {
        if (freed) delete std::exchange(control, nullptr);
        QCoreApplication::quit();
      });
      QElapsedTimer clock;
      clock.start();
      EXPECT_NO_THROW(control->SetMovie(movie)) << "freed " << freed;
      EXPECT_LT(clock.elapsed(), 2000) << "freed " << freed;
    });
    QCoreApplication::exec();
  }
}

// The colour on screen at a point of the window.
QColor ScreenColour(const QWidget& window, QPoint at) {
  const QPoint global = window.mapToGlobal(at);
  return window.screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue()) <
         24;
}

TEST_F(FlashControl, ScalesTheMovieAsAskedWithBarsInTheShowColour) {
  // A 400 x 100 stage in a 640 x 480 window.
  const std::string movie = folder.Write("wide.swf", CountingMovie(24, 24, 400, 100, 0xCC2020));
  const QColor show(0x33, 0x66, 0x99), stage(0xCC, 0x20, 0x20);
  control->show();
  control->AlignToParent();
  control->SetBackgroundColor(0x02336699);
  struct Case {
    int mode;
    QColor corner, leftMiddle, centre;
  };
  for (const Case& c : {Case{0, show, stage, stage}, Case{1, stage, stage, stage},
                        Case{2, stage, stage, stage}, Case{3, show, show, stage}}) {
    control->SetScaleMode(c.mode);
    control->SetMovie(movie);
    control->Play();
    const auto colours = [&] {
      return std::array{ScreenColour(window, {5, 5}), ScreenColour(window, {20, 240}),
                        ScreenColour(window, {320, 240})};
    };
    EXPECT_TRUE(WaitFor(
        [&] {
          const auto seen = colours();
          return Near(seen[0], c.corner) && Near(seen[1], c.leftMiddle) && Near(seen[2], c.centre);
        },
        10000))
        << "scale mode " << c.mode << ": " << colours()[0].name().toStdString() << " "
        << colours()[1].name().toStdString() << " " << colours()[2].name().toStdString();
  }
}

}  // namespace

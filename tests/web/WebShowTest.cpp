/*
 * Drives a whole show window through web items: Flash movies and websites. WebShow queues files
 * with AddFile and writes them only in Start, once the test show has a folder. It then builds and
 * shows the window, and tests poll its players, timer and current item. Mouse tests move the real
 * display pointer with xdotool, so they need an X display and that tool. InputWatch sees input
 * before the show does. A show has ended once its Saver is null.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <memory>

#include "host/ShowError.h"
#include "host/ShowSaver.h"
#include "players/web/FlashControl.h"
#include "players/web/FlashPlayer.h"
#include "players/web/WebBrowser.h"
#include "players/web/WebsitePlayer.h"
#include "tests/host/ShowFixture.h"
#include "tests/swf/TempFolder.h"
#include "tests/web/TestMovies.h"
#include "tests/web/WaitFor.h"

namespace {

// A show window on a show of the test's making, its files in the show's folder.
class WebShow : public testing::Test {
 protected:
  // Destroys the window while the test show and its folder still exist.
  void TearDown() override { window_.reset(); }

  // files_ is written here, after TTestShow exists, because Path depends on show_. Because of
  // this, AddFile must be called before Start.
  TfrmShowSaver& Start(const ShowData& showData, bool preview = false) {
    show_ = std::make_unique<TTestShow>(showData);
    for (const auto& [name, bytes] : files_) Write(name, bytes);
    window_ = std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), 0});
    window_->IsPreview = preview;
    window_->setGeometry(0, 0, 640, 480);
    window_->show();
    return *window_;
  }

  // A file to put into the show's folder before the show starts.
  void AddFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    files_.emplace_back(name, bytes);
  }
  // Valid only after Start, because show_ is null before that.
  std::string Path(const std::string& name) const { return show_->Folder() + name; }
  bool Exists(const std::string& name) const {
    return QFileInfo::exists(QString::fromStdString(Path(name)));
  }
  bool Ended() const { return window_->Saver == nullptr; }

  // Moves the real pointer of the display, as a user would.
  static void MovePointer(QPoint to) {
    // Moves the pointer through the X server, so that the show sees real movement and not
    // synthetic events. A non-zero exit status fails the test.
    ASSERT_EQ(QProcess::execute("xdotool",
                                {"mousemove", QString::number(to.x()), QString::number(to.y())}),
              0);
  }

  // All three exits are off, so stray input cannot end a test early; tests that need an exit turn
  // it back on.
  static ShowData ShowOfKind(std::uint8_t kind) {
    ShowData showData;
    showData.showKind = kind;
    showData.exitOnMouseMove = false;
    showData.exitOnClick = false;
    showData.exitOnKey = false;
    return showData;
  }

  std::unique_ptr<TTestShow> show_;
  std::unique_ptr<TfrmShowSaver> window_;

 private:
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files_;
};

// What input reaches the application, seen ahead of the show's own filter.
class InputWatch : public QObject {
 public:
  // Qt calls the most recently installed application filter first, so a watch made after the show
  // starts sees events before the show's filter does.
  InputWatch() { qApp->installEventFilter(this); }

  int releases = 0;
  QPoint lastMove{-1, -1};

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    if (event->type() == QEvent::MouseMove)
      lastMove = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // Returning false lets every event go on to the show.
    return false;
  }
};

std::vector<std::uint8_t> Html(const std::string& title) {
  const std::string html =
      "<html><head><title>" + title + "</title></head><body>" + title + "</body></html>";
  return {html.begin(), html.end()};
}

TEST_F(WebShow, FlashMoviesPlayToTheirLastFrameAndTheNextFollows) {
  ShowData showData = ShowOfKind(ikFlash);
  showData.muteFlash = true;
  // Expected below to map to ScaleMode 0.
  showData.fitMode = 1;
  showData.backColor = 0x336699;
  showData.items = {{ikFlash, "", "twelve.swf", ".swf"}, {ikFlash, "", "six.swf", ".swf"}};
  AddFile("twelve.swf", CountingMovie(12, 24));
  AddFile("six.swf", CountingMovie(6, 24));
  TfrmShowSaver& window = Start(showData);

  ASSERT_NE(window.FlashPlayer->FlashMovie, nullptr);
  EXPECT_TRUE(window.FlashPlayer->FlashMovie->isVisible());
  EXPECT_EQ(window.FlashPlayer->FlashMovie->geometry(), window.rect());
  // The expectation holds backColor's three bytes in reverse order, under a high byte of 0x02.
  EXPECT_EQ(window.FlashPlayer->FlashMovie->BackgroundColor(), 0x02996633);
  EXPECT_EQ(window.FlashPlayer->FlashMovie->ScaleMode(), 0);
  EXPECT_EQ(window.FlashPlayer->FlashFrameCount, 12);
  EXPECT_EQ(window.Timer1->interval(), 40);
  EXPECT_TRUE(window.FlashPlayer->timeFlash->isActive());
  // While a movie plays, a numbered copy of it sits in the show's folder; both copies must be gone
  // after ExitSaver.
  EXPECT_TRUE(Exists("tmpflash0000.swf"));
  // Waits until the first frame is on screen before waiting for the move to the next item.
  ASSERT_TRUE(WaitFor([&] { return window.FlashPlayer->FlashMovie->MillisecondsToFirstFrame() >= 0; }));

  ASSERT_TRUE(WaitFor([&] { return window.CurrentItem == 1; }));
  EXPECT_EQ(window.FlashPlayer->FlashFrameCount, 6);
  ASSERT_TRUE(WaitFor([&] { return window.FlashPlayer->FlashMovie->MillisecondsToFirstFrame() >= 0; }));
  // Item 0 coming back shows that the show wraps round after the last movie.
  ASSERT_TRUE(WaitFor([&] { return window.CurrentItem == 0; }));  // and round again

  window.ExitSaver();
  EXPECT_EQ(window.FlashPlayer->FlashMovie, nullptr);
  EXPECT_FALSE(Exists("tmpflash0000.swf"));
  EXPECT_FALSE(Exists("tmpflash0001.swf"));
}

// A movie of one frame is at its last frame at once, and a movie that announces no frame at all
// is past it: the first poll of timeFlash ends either.
TEST_F(WebShow, OneFrameAndNoFrameMoviesEndAtTheFirstPoll) {
  ShowData showData = ShowOfKind(ikFlash);
  // A long interval, so the moves between items can only come from the frame polls.
  showData.showSeconds = 60;
  showData.items = {{ikFlash, "", "one.swf", ".swf"}, {ikFlash, "", "none.swf", ".swf"}};
  AddFile("one.swf", CountingMovie(1, 24));
  AddFile("none.swf", CountingMovie(0, 24));
  TfrmShowSaver& window = Start(showData);
  EXPECT_EQ(window.FlashPlayer->FlashFrameCount, 1);
  ASSERT_TRUE(WaitFor([&] { return window.CurrentItem == 1; }));
  EXPECT_EQ(window.FlashPlayer->FlashFrameCount, 0);
  ASSERT_TRUE(WaitFor([&] { return window.CurrentItem == 0; }));  // and round again
  EXPECT_EQ(window.FlashPlayer->FlashFrameCount, 1);
}

TEST_F(WebShow, ClicksOnTheMovieAreSwallowedAndMovementEndsTheShow) {
  ShowData showData = ShowOfKind(ikFlash);
  // Pointer movement is set to end the show. The pointer is placed before Start, so its position
  // at start counts as no movement.
  showData.exitOnMouseMove = true;
  showData.items = {{ikFlash, "", "long.swf", ".swf"}};
  AddFile("long.swf", CountingMovie(2400, 24));
  MovePointer({100, 100});
  TfrmShowSaver& window = Start(showData);
  ASSERT_NE(window.FlashPlayer->FlashMovie, nullptr);
  // Clicks where the pointer is, over the movie.
  QWindow* handle = window.windowHandle();
  const QPoint at = handle->mapFromGlobal(QPoint(100, 100));
  // Makes sure the point is over the movie's own widget, so the press below tests the movie.
  ASSERT_TRUE(window.FlashPlayer->FlashMovie->OwnsReceiver(window.childAt(at)));
  QMouseEvent press(QEvent::MouseButtonPress, at, handle->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, {});
  // A return value of true means the show handled the press itself and did not pass it on.
  EXPECT_TRUE(window.ApplicationEvents1Message(handle, &press));  // handled: not dispatched
  InputWatch input;
  QTest::mouseClick(handle, Qt::LeftButton, {}, at);
  QTest::mouseClick(handle, Qt::RightButton, {}, at);
  // Two releases show that both clicks reached the application, and the show must still be on.
  ASSERT_TRUE(WaitFor([&] { return input.releases >= 2; }, 5000));
  EXPECT_FALSE(Ended());
  // A move of two pixels must not end the show; the move to (300, 200) below must.
  MovePointer({102, 102});
  ASSERT_TRUE(WaitFor([&] { return input.lastMove == QPoint(102, 102); }, 5000));
  EXPECT_FALSE(Ended());
  MovePointer({300, 200});
  EXPECT_TRUE(WaitFor([&] { return Ended(); }, 5000));
}

TEST_F(WebShow, WebPagesCompleteAndTheShowMovesOnAfterItsInterval) {
  TempFolder pages;
  const std::string first = pages.Write("first.html", Html("first"));
  const std::string second = pages.Write("second.html", Html("second"));
  ShowData showData = ShowOfKind(ikWebsite);
  showData.exitOnMouseMove = true;
  // With an interval of 1 s, Timer1 is expected at 1000 ms and the next page no sooner than 900 ms
  // after the first completed.
  showData.showSeconds = 1;
  showData.items = {{ikWebsite, "", first, ""}, {ikWebsite, "", second, ""}};
  MovePointer({100, 100});
  TfrmShowSaver& window = Start(showData);
  ASSERT_NE(window.WebsitePlayer->WebBrowser1, nullptr);
  QElapsedTimer clock;
  clock.start();
  std::vector<std::pair<QString, qint64>> completions;
  // The browser is the context object, so the connection goes away with it.
  QObject::connect(
      window.WebsitePlayer->WebBrowser1, &TWebBrowser::DocumentComplete, window.WebsitePlayer->WebBrowser1,
      [&](const QString& address) { completions.emplace_back(address, clock.elapsed()); });
  EXPECT_TRUE(window.WebsitePlayer->WebBrowser1->isVisible());
  EXPECT_EQ(window.WebsitePlayer->WebBrowser1->geometry(), window.rect());
  ASSERT_TRUE(WaitFor([&] { return completions.size() == 1; }));
  EXPECT_TRUE(window.Timer1->isActive());
  EXPECT_EQ(window.Timer1->interval(), 1000);
  ASSERT_TRUE(WaitFor([&] { return window.CurrentItem == 1; }));
  const qint64 moved = clock.elapsed();
  EXPECT_GE(moved - completions[0].second, 900);
  ASSERT_TRUE(WaitFor([&] { return completions.size() == 2; }));
  // The second completion carries the file URL of the second page.
  EXPECT_EQ(completions[1].first, QUrl::fromLocalFile(QString::fromStdString(second)).toString());
  EXPECT_EQ(window.WebsitePlayer->WebBrowser1->title(), "second");

  // Movement over the page itself must still reach the show and end it.
  MovePointer({320, 240});  // over the page
  EXPECT_TRUE(WaitFor([&] { return Ended(); }, 5000));
}

TEST_F(WebShow, TheWebsitePreviewLoadsNoPage) {
  TempFolder pages;
  ShowData showData = ShowOfKind(ikWebsite);
  showData.previewText = "Pages about birds";
  showData.items = {{ikWebsite, "", pages.Write("page.html", Html("page")), ""}};
  // The second argument puts the window into preview mode.
  TfrmShowSaver& window = Start(showData, true);
  ASSERT_NE(window.WebsitePlayer->WebBrowser1, nullptr);
  int loads = 0;
  QObject::connect(window.WebsitePlayer->WebBrowser1, &QWebEngineView::loadStarted,
                   [&loads] { ++loads; });
  // A page of the same engine loads meanwhile: a load the preview had asked for would start too.
  QWebEngineView probe;
  bool probed = false;
  QObject::connect(&probe, &QWebEngineView::loadFinished, [&probed] { probed = true; });
  probe.setHtml("<html><body>probe</body></html>");
  ASSERT_TRUE(WaitFor([&] { return probed; }));
  // The probe has finished loading, so a load the preview had started would have been seen by now.
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(window.WebsitePlayer->WebBrowser1->url().isEmpty());
  EXPECT_FALSE(window.WebsitePlayer->WebBrowser1->isVisible());
  EXPECT_TRUE(window.pnWebPreView->isVisible());
  EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(WebShow, AnAddressThatCannotBeNavigatedGivesThePlayersOwnReport) {
  ShowData showData = ShowOfKind(ikWebsite);
  // The space in the scheme makes the address one that cannot be navigated.
  showData.items = {{ikWebsite, "", "ht tp://x", ""}};
  QString report;
  // Reads the text of the report dialog when it opens modally, then closes it so the test can go
  // on.
  WhenModal([&report](QWidget* modal) {
    report = modal->findChild<QPlainTextEdit*>()->toPlainText();
    modal->close();
  });
  TfrmShowSaver& window = Start(showData);
  ASSERT_TRUE(WaitFor([&] { return !report.isEmpty(); }));
  EXPECT_TRUE(report.contains("function     :PlayWebsite\nLines     :9\nObject     :\n"))
      << report.toStdString();
  EXPECT_TRUE(report.contains("Error Class:EControlError")) << report.toStdString();
  EXPECT_EQ(window.TraceLine, "000");
  // Everything queued behind the report has run once this call comes round.
  bool drained = false;
  // A queued call runs only after every event already queued behind the report. So once it has
  // run, the timer's state is final: it must not be running, and the show stays on the failed
  // item.
  QMetaObject::invokeMethod(&window, [&drained] { drained = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(WaitFor([&] { return drained; }));
  EXPECT_FALSE(window.Timer1->isActive());
}

}  // namespace

/*
 * Drives TfrmShowSaver end to end on a real display. The ShowWindow fixture writes a show through
 * TTestShow, opens a 640×480 window for it, and sends the player's log to a file of its own. Each
 * test can then check the window's members, Timer1, the cursor count, error dialogs and log lines.
 * Silent items exercise the sequencer with no player, while pictures written beside the show go
 * through the picture routine and its transition. Dialog handlers are armed with WhenModal before
 * the call that opens the dialog. IdleShutdownWindow starts shows that are already past their
 * idle-shutdown time.
 */
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "ShowFixture.h"
#include "host/CustomModule.h"
#include "host/ExitTriggers.h"
#include "host/ShowApplication.h"
#include "host/ShowError.h"
#include "host/ShowSaver.h"
#include "platform/CursorCount.h"
#include "platform/TickCount.h"
#include "players/media/MusicPlayer.h"
#include "players/picture/FitBitmap.h"
#include "players/swf/FlashSettings.h"
#include "players/web/FlashPlayer.h"
#include "showdata/ShowWriter.h"
#include "transition/TransitionView.h"
#include "ui/KRVButton.h"
#include "ui/ShutdownComputer.h"

namespace {

// What a window manager sends when the user closes window (Alt+F4, a panel's close button).
void CloseFromWindowManager(const QWidget& window) {
  // Uses Qt's own xcb connection, the one that owns the window.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr) << "needs the X display";
  xcb_connection_t* connection = x11->connection();
  const auto atom = [connection](const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  // A WM_PROTOCOLS client message in 32-bit format, carrying WM_DELETE_WINDOW and the current
  // time, as ICCCM defines the close request.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // With propagate 0 and an empty event mask, the event goes to the client that created the
  // window, which is this process.
  xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  // Flushed so the message reaches the server before the test waits for the window to react.
  xcb_flush(connection);
}

// A show of count pictures, pic0.bmp, pic1.bmp, … beside the show data.
ShowData PictureShow(int count) {
  ShowData showData;
  for (int i = 0; i < count; ++i)
    showData.items.push_back({ikPicture, "", "pic" + std::to_string(i) + ".bmp", ".bmp"});
  return showData;
}

// The pictures of PictureShow: 64 × 48, red, blue, red, …
void WritePictures(const std::string& folder, int count) {
  for (int i = 0; i < count; ++i) {
    // Even indices are red and odd ones blue, so any two pictures in a row differ.
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(i % 2 == 0 ? Qt::red : Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder) + QString("pic%1.bmp").arg(i)));
  }
}

// A shown window playing showData, with the diagnostic log going to a file of its own.
class ShowWindow : public testing::Test {
 protected:
  // Every test logs to a new file in its own temporary folder, which LogLinesWith reads back.
  void SetUp() override { qputenv("SHOWSAVER_LOG", logDir_.filePath("show.log").toLocal8Bit()); }
  void TearDown() override {
    // The window goes first, before show_ and logDir_, so it is gone before the files it used are
    // removed.
    window_.reset();
    qunsetenv("SHOWSAVER_LOG");
  }

  // Replaces any earlier show of the fixture, then opens a window for it.
  TfrmShowSaver& Start(const ShowData& showData, bool preview = false, bool hosted = false) {
    show_ = std::make_unique<TTestShow>(showData);
    return StartShow(preview, hosted);
  }
  // Plays a PictureShow of count pictures.
  TfrmShowSaver& StartPictures(int count, const std::function<void(ShowData&)>& configure = {}) {
    ShowData showData = PictureShow(count);
    // configure can change the show data before it is encoded.
    if (configure) configure(showData);
    show_ = std::make_unique<TTestShow>(showData);
    WritePictures(show_->Folder(), count);
    return StartShow(false, false);
  }
  TfrmShowSaver& StartShow(bool preview, bool hosted) {
    // The second option is the window's index, the [0] that prefixes its log messages.
    window_ = std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), 0});
    // Both flags are set between construction and show().
    window_->IsPreview = preview;
    window_->IsHosted = hosted;
    // Placed at the origin with a fixed size; the close-button positions below depend on the 640
    // width.
    window_->setGeometry(0, 0, 640, 480);
    window_->show();
    return *window_;
  }

  QWindow* Handle() { return window_->windowHandle(); }

  // Counts occurrences of text in the whole log, not lines. A missing log counts as 0.
  int LogLinesWith(const QString& text) {
    QFile log(logDir_.filePath("show.log"));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(QString::fromUtf8(log.readAll()).count(text));
  }

  // The window drops its Saver when the show ends, so a null Saver marks the end.
  bool Ended() const { return window_->Saver == nullptr; }

  QTemporaryDir logDir_;
  std::unique_ptr<TTestShow> show_;
  std::unique_ptr<TfrmShowSaver> window_;
};

TEST_F(ShowWindow, SetUpPlaysTheFirstItemAndLeavesAClearTrace) {
  ShowData showData = SilentShow(3);
  showData.showSeconds = 7;
  showData.backColor = 0x00336699;  // red 0x99, green 0x66, blue 0x33
  const int cursorBefore = CursorShowCount();
  TfrmShowSaver& window = Start(showData);
  // After set-up, item 0 is playing, no music is chosen, and the trace is cleared.
  EXPECT_EQ(window.CurrentItem, 0);
  EXPECT_EQ(window.MusicPlayer->CurrentMusic, -1);
  EXPECT_EQ(window.TraceLine, "000");
  EXPECT_EQ(window.TraceFunction, "");
  // Timer1 holds the display time but does not run until the item reports its end.
  EXPECT_FALSE(window.Timer1->isActive());
  // showSeconds is turned into milliseconds: 7 becomes 7000.
  EXPECT_EQ(window.Timer1->interval(), 7000);
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
  // A full-screen show hides the cursor once.
  EXPECT_EQ(CursorShowCount(), cursorBefore - 1);
  EXPECT_LT(window.KRVButton1->y(), 0);  // no close button asked for
  EXPECT_EQ(window.windowTitle(), "frmShowSaver");
  EXPECT_EQ(LogLinesWith("[0] setup-done items=3"), 1);
  // kind=9 is kSilentKind.
  EXPECT_EQ(LogLinesWith("[0] item-start index=0 kind=9 style=-1"), 1);
}

TEST_F(ShowWindow, SequencerSteps) {
  struct Case {
    int items;
    bool random;
    std::vector<int> picks;  // the set-up's pick, then three more
  };
  // Two items in random order start from 1, as NextItemAtRandom does with a previous pick of 0. A
  // single item repeats in either mode.
  for (const Case& c : {Case{3, false, {0, 1, 2, 0}}, Case{2, true, {1, 0, 1, 0}},
                        Case{1, true, {0, 0, 0, 0}}, Case{1, false, {0, 0, 0, 0}}}) {
    ShowData showData = SilentShow(c.items);
    showData.randomOrder = c.random;
    TfrmShowSaver& window = Start(showData);
    std::vector<int> picks{window.CurrentItem};
    for (int i = 0; i < 3; ++i) {
      // PlayRes is the routine a Timer1 tick runs; called directly, it steps once.
      window.PlayRes();
      picks.push_back(window.CurrentItem);
    }
    EXPECT_EQ(picks, c.picks) << c.items << " items, random " << c.random;
    // Every case gets a new window.
    window_.reset();
  }
}

TEST_F(ShowWindow, ItemDoneFromAnotherThreadStartsTheNextItemAfterTheDisplayTime) {
  ShowData showData = SilentShow(2);
  // A display time of 0 lets Timer1 fire as soon as it starts.
  showData.showSeconds = 0;
  TfrmShowSaver& window = Start(showData);
  // ItemDone is called off the GUI thread. After the join, the next item must still be played by
  // the timer on this thread.
  std::thread worker([&window] { window.ItemDone(); });
  worker.join();
  QTRY_COMPARE(window.CurrentItem, 1);  // Timer1 fired on this thread and played item 1
  // After playing the next item, Timer1 stays stopped until that item signals its end.
  EXPECT_FALSE(window.Timer1->isActive());
  EXPECT_EQ(LogLinesWith("item-done index=0"), 1);
}

TEST_F(ShowWindow, ASecondCompletionSignalKeepsTheTimerCounting) {
  TfrmShowSaver& window = Start(SilentShow(2));
  // A long interval and a short wait let remainingTime fall below the interval. A second ItemDone
  // must not restart the timer, which would raise the remaining time again.
  window.Timer1->setInterval(60000);
  window.ItemDone();
  QTest::qWait(30);
  ASSERT_TRUE(window.Timer1->isActive());
  const int remaining = window.Timer1->remainingTime();
  window.ItemDone();
  ASSERT_TRUE(window.Timer1->isActive());
  EXPECT_LE(window.Timer1->remainingTime(), remaining);
}

TEST_F(ShowWindow, AnEmptyShowShowsItsColourAndEndsOnItsTriggers) {
  ShowData showData = SilentShow(0);
  showData.exitOnKey = true;
  showData.backColor = 0x0000FF00;
  TfrmShowSaver& window = Start(showData);
  // With no items, CurrentItem stays -1 through set-up, PlayRes and ItemDone.
  EXPECT_EQ(window.CurrentItem, -1);
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0, 255, 0));
  window.PlayRes();
  window.ItemDone();
  EXPECT_EQ(window.CurrentItem, -1);
  // exitOnKey still ends an empty show.
  QTest::keyClick(Handle(), Qt::Key_Space);
  EXPECT_TRUE(Ended());
}

TEST_F(ShowWindow, ExitSaverRunsOnceAndShowsTheCursor) {
  const int cursorBefore = CursorShowCount();
  TfrmShowSaver& window = Start(SilentShow(2));
  // The first call ends the show and clears the trace. The second call, and a later key, change
  // nothing.
  window.ExitSaver("test");
  EXPECT_EQ(window.TraceLine, "000");
  EXPECT_EQ(window.TraceFunction, "");
  window.ExitSaver("test");
  QTest::keyClick(Handle(), Qt::Key_A);
  window.PlayRes();  // a late Timer1 tick finds no show and returns at its first step
  EXPECT_EQ(window.TraceLine, "1");
  EXPECT_EQ(window.TraceFunction, "PlayRes");
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(CursorShowCount(), cursorBefore);
  // Ending the show also tells the application to end.
  EXPECT_TRUE(Application()->Terminated());
  // One exit is logged although ExitSaver ran twice.
  EXPECT_EQ(LogLinesWith("exit trigger="), 1);
}

struct InputCase {
  const char* name;
  std::function<void(ShowData&)> configure;
  std::function<void(QWindow*, QPoint start)> input;
  bool ends;
};

TEST_F(ShowWindow, ExitTriggersThroughTheWindow) {
  // Each helper builds an input action. Moves are measured from the start point, which is the
  // window's StartCursor.
  const auto moveBy = [](int dx, int dy) {
    return [dx, dy](QWindow* window, QPoint start) {
      QTest::mouseMove(window, window->mapFromGlobal(start + QPoint(dx, dy)));
    };
  };
  const auto key = [](Qt::Key k) {
    return [k](QWindow* window, QPoint) { QTest::keyClick(window, k); };
  };
  const auto altKey = [](Qt::Key k) {
    return [k](QWindow* window, QPoint) { QTest::keyClick(window, k, Qt::AltModifier); };
  };
  const auto click = [](Qt::MouseButton button) {
    return
        [button](QWindow* window, QPoint) { QTest::mouseClick(window, button, {}, QPoint(5, 5)); };
  };
  // A move of (2,-2) keeps the show and (0,3) ends it. Escape ends the show only with the close
  // button, and F9 ends it while Alt and F10 do not. Any key with Alt keeps the show. Left and
  // right clicks end it; the middle button does not.
  const std::vector<InputCase> cases{
      {"2 px keeps", [](ShowData& s) { s.exitOnMouseMove = true; }, moveBy(2, -2), false},
      {"3 px ends", [](ShowData& s) { s.exitOnMouseMove = true; }, moveBy(0, 3), true},
      {"move without the flag", [](ShowData&) {}, moveBy(50, 50), false},
      {"key ends", [](ShowData& s) { s.exitOnKey = true; }, key(Qt::Key_Shift), true},
      {"key without the flag", [](ShowData&) {}, key(Qt::Key_A), false},
      {"Esc with the close button", [](ShowData& s) { s.closeButton = true; }, key(Qt::Key_Escape),
       true},
      {"other key with the close button", [](ShowData& s) { s.closeButton = true; }, key(Qt::Key_Q),
       false},
      {"Alt keeps", [](ShowData& s) { s.exitOnKey = true; }, key(Qt::Key_Alt), false},
      {"F10 keeps", [](ShowData& s) { s.exitOnKey = true; }, key(Qt::Key_F10), false},
      {"Alt+A keeps", [](ShowData& s) { s.exitOnKey = true; }, altKey(Qt::Key_A), false},
      {"Alt+Esc with the close button keeps", [](ShowData& s) { s.closeButton = true; },
       altKey(Qt::Key_Escape), false},
      {"F9 ends", [](ShowData& s) { s.exitOnKey = true; }, key(Qt::Key_F9), true},
      {"left click ends", [](ShowData& s) { s.exitOnClick = true; }, click(Qt::LeftButton), true},
      {"right click ends", [](ShowData& s) { s.exitOnClick = true; }, click(Qt::RightButton), true},
      {"middle click keeps", [](ShowData& s) { s.exitOnClick = true; }, click(Qt::MiddleButton),
       false},
      {"click without the flag", [](ShowData&) {}, click(Qt::LeftButton), false},
  };
  for (const InputCase& c : cases) {
    ShowData showData = SilentShow(1);
    c.configure(showData);
    TfrmShowSaver& window = Start(showData);
    // StartCursor is set to a known global point, so the moves have an exact origin.
    window.StartCursor = window.mapToGlobal(QPoint(100, 100));
    c.input(Handle(), *window.StartCursor);
    EXPECT_EQ(Ended(), c.ends) << c.name;
    window_.reset();
  }
}

TEST_F(ShowWindow, PreviewIgnoresInputAndEndsOnLosingActivation) {
  ShowData showData = SilentShow(1);
  // All three triggers are on, to show that preview ignores them.
  showData.exitOnKey = showData.exitOnClick = showData.exitOnMouseMove = true;
  const int cursorBefore = CursorShowCount();
  TfrmShowSaver& window = Start(showData, true);
  EXPECT_EQ(CursorShowCount(), cursorBefore);  // the preview leaves the cursor alone
  QTest::keyClick(Handle(), Qt::Key_A);
  QTest::mouseClick(Handle(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(Handle(), QPoint(300, 300));
  EXPECT_FALSE(Ended());
  // Losing activation ends a preview and is logged as deactivate.
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(&window, &deactivate);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(LogLinesWith("exit trigger=deactivate"), 1);
}

TEST_F(ShowWindow, LosingActivationKeepsAFullScreenShow) {
  Start(SilentShow(1));
  QEvent deactivate(QEvent::WindowDeactivate);
  // A full-screen show, in contrast, keeps running when it loses activation.
  QCoreApplication::sendEvent(window_.get(), &deactivate);
  EXPECT_FALSE(Ended());
}

TEST_F(ShowWindow, TheScreenSaverCommandEndsEveryMode) {
  for (bool preview : {false, true}) {
    TfrmShowSaver& window = Start(SilentShow(1), preview);
    // The event is posted, so QTRY_VERIFY has to spin the loop before the show can end. It ends
    // both full-screen and preview shows.
    QCoreApplication::postEvent(&window, new QEvent(ScreenSaveEventType()));
    QTRY_VERIFY(Ended());
    window_.reset();
  }
  // One log message for each of the two modes.
  EXPECT_EQ(LogLinesWith("exit trigger=screensave"), 2);
}

TEST_F(ShowWindow, CloseButtonSitsTopRightWithTheCursorShownAndEndsTheShow) {
  ShowData showData = SilentShow(1);
  showData.closeButton = true;
  const int cursorBefore = CursorShowCount();
  TfrmShowSaver& window = Start(showData);
  // With the close button shown, the cursor count is left unchanged.
  EXPECT_EQ(CursorShowCount(), cursorBefore);
  // 19×18 in the top-right corner of a 640-wide window, so x = 621.
  EXPECT_EQ(window.KRVButton1->geometry(), QRect(640 - 19, 0, 19, 18));
  window.resize(800, 480);  // anchored to the right edge
  // After resizing, 800 − 19 = 781.
  EXPECT_EQ(window.KRVButton1->x(), 800 - 19);
  QTest::mouseClick(window.KRVButton1, Qt::LeftButton, {}, QPoint(9, 9));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(LogLinesWith("exit trigger=close-button"), 1);
}

TEST_F(ShowWindow, MissingShowDataGivesFileOpenError) {
  ShowData showData = SilentShow(1);
  show_ = std::make_unique<TTestShow>(showData);
  // The show file is removed, so the set-up cannot read it.
  QFile::remove(QString::fromStdString(show_->ShowPath()));
  window_ = std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), 0});
  QString text;
  QString title;
  // Armed before show(), because the message box opens during the show event and blocks there.
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    box->accept();
  });
  window_->show();
  EXPECT_EQ(text, "File open Error");
  // The box's title is the application title derived from the test executable's path.
  EXPECT_EQ(title.toStdString(),
            ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
  EXPECT_TRUE(Application()->Terminated());
  // setup-done is never logged, because the set-up stopped at the open error.
  EXPECT_EQ(LogLinesWith("setup-done"), 0);
}

TEST_F(ShowWindow, WebsitePreviewShowsThePreviewTextAndPlaysNothing) {
  ShowData showData;
  showData.showKind = ikWebsite;
  showData.previewText = "A page about birds";
  showData.items.push_back({ikWebsite, "", "http://127.0.0.1:9/", ""});
  TfrmShowSaver& window = Start(showData, true);
  // In preview, a website show covers the window with the preview panel and previewText.
  EXPECT_TRUE(window.pnWebPreView->isVisible());
  EXPECT_EQ(window.pnWebPreView->geometry(), window.rect());
  EXPECT_EQ(window.lblWebsitePre->text(), "A page about birds");
  EXPECT_EQ(window.CurrentItem, 0);  // untouched: no item was picked
  // The trace stops at "11" without picking an item.
  EXPECT_EQ(window.TraceLine, "11");
}

TEST_F(ShowWindow, AFailingItemIsReportedWithTheRoutineAndTheObjectThatRanIt) {
  ShowData showData;
  showData.showSeconds = 0;
  for (int i = 0; i < 2; ++i)
    showData.items.push_back({ikPicture, "", "missing" + std::to_string(i) + ".bmp", ".bmp"});
  std::vector<QStringList> reports;
  const auto collect = [&reports](QWidget* modal) {
    auto* report = qobject_cast<TfrmShowError*>(modal);
    ASSERT_NE(report, nullptr);
    reports.push_back(report->Memo1->toPlainText().split('\n'));
    report->close();
  };
  // Armed before Start, because the first failure's report opens while the window is being shown.
  WhenModal(collect);
  TfrmShowSaver& window = Start(showData);  // the set-up's first item fails in the show event
  ASSERT_EQ(reports.size(), 1u);
  WhenModal(collect);
  // Timer1 is started by hand, because the failed item never called ItemDone.
  window.Timer1->start();  // the tick plays item 1, which fails too
  QTRY_COMPARE(reports.size(), 2u);
  // Both reports name PlayPicture. The object is the window for the failure during set-up and
  // TTimer for the one from the tick.
  EXPECT_EQ(reports[0][2], "function     :PlayPicture");
  EXPECT_EQ(reports[0][4], "Object     :TfrmShowSaver");
  EXPECT_EQ(reports[1][2], "function     :PlayPicture");
  EXPECT_EQ(reports[1][4], "Object     :TTimer");
  EXPECT_EQ(window.CurrentItem, 1);
  EXPECT_FALSE(window.Timer1->isActive());  // the failed item never signals its end
  EXPECT_EQ(LogLinesWith("error-report"), 2);
}

// What a crafted show can make of the set-up and the sequencer: each case must end in the
// error report or a sound value, never in a crash.
TEST_F(ShowWindow, AVideoItemInAShowWithoutTheMediaPlayerIsAControlError) {
  ShowData showData = SilentShow(1);
  // A silent item comes first, so PlayRes moves on to the video item.
  showData.items.push_back({ikVideo, "", "clip.mp4", ".mp4"});
  TfrmShowSaver& window = Start(showData);
  QStringList report;
  WhenModal([&report](QWidget* modal) {
    auto* dialog = qobject_cast<TfrmShowError*>(modal);
    ASSERT_NE(dialog, nullptr);
    report = dialog->Memo1->toPlainText().split('\n');
    dialog->close();
  });
  window.PlayRes();
  ASSERT_EQ(report.size(), 6);
  EXPECT_EQ(report[2], "function     :PlayVideo");
  // The report carries the routine's trace value, 3, and the error class.
  EXPECT_EQ(report[3], "Lines     :3");
  EXPECT_EQ(report[5], "Error Class:EControlError");
  // After the report, the trace is cleared and the show goes on.
  EXPECT_EQ(window.TraceLine, "000");
  EXPECT_FALSE(Ended());
}

TEST_F(ShowWindow, ASignalAnsweringAnErrorReportOfTheSetUpEndsTheShowThere) {
  ShowData showData;
  showData.closeButton = true;
  showData.items.push_back({ikPicture, "", "missing.bmp", ".bmp"});
  WhenModal([this](QWidget* modal) {
    ASSERT_NE(qobject_cast<TfrmShowError*>(modal), nullptr);
    // The report is answered by posting the screen-save event instead of closing it.
    QCoreApplication::postEvent(window_.get(), new QEvent(ScreenSaveEventType()));
  });
  Start(showData);
  QTRY_VERIFY(Ended());
  // The show ended inside the report's modal loop; ClearQuitRequest takes up the quit request that
  // this leaves behind.
  ClearQuitRequest();
  EXPECT_EQ(LogLinesWith("exit trigger=screensave"), 1);
  // The exit came before set-up finished, so setup-done is never logged.
  EXPECT_EQ(LogLinesWith("setup-done"), 0);
}

TEST_F(ShowWindow, ADisplayTimeBeyondTheTimerIsCutToItsLongest) {
  ShowData showData = SilentShow(2);
  // 4294967295 seconds is far more milliseconds than an int holds, so the interval becomes
  // INT_MAX.
  showData.showSeconds = 0xFFFFFFFFu;
  TfrmShowSaver& window = Start(showData);
  EXPECT_EQ(window.Timer1->interval(), std::numeric_limits<int>::max());
}

TEST_F(ShowWindow, ThePreviewTextIsPlainText) {
  ShowData showData;
  showData.showKind = ikWebsite;
  showData.previewText = "<img src=\"file:///etc/passwd\"><b>birds</b>";
  showData.items.push_back({ikWebsite, "", "http://127.0.0.1:9/", ""});
  TfrmShowSaver& window = Start(showData, true);
  // The label uses Qt::PlainText, so markup in previewText is shown as literal characters and no
  // tag is interpreted.
  EXPECT_EQ(window.lblWebsitePre->textFormat(), Qt::PlainText);
  EXPECT_EQ(window.lblWebsitePre->text(), "<img src=\"file:///etc/passwd\"><b>birds</b>");
}

TEST_F(ShowWindow, AWindowManagersCloseEndsTheShowOnTheFirstMonitorAndOneWindowElsewhere) {
  show_ = std::make_unique<TTestShow>(SilentShow(2));
  std::vector<std::unique_ptr<TfrmShowSaver>> windows;
  // Two windows on one show: index 0 at x 0 and index 1 at x 320, each exposed before any close is
  // sent.
  for (int index : {0, 1}) {
    windows.push_back(
        std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), index}));
    windows.back()->setGeometry(index * 320, 0, 320, 240);
    windows.back()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.back().get()));
  }
  const int cursorBefore = CursorShowCount();
  // Closing window 1 ends only that window and undoes its own cursor hiding; the application is
  // not terminated.
  CloseFromWindowManager(*windows[1]);
  QTRY_VERIFY(windows[1]->Saver == nullptr);
  EXPECT_FALSE(windows[1]->isVisible());
  EXPECT_EQ(CursorShowCount(), cursorBefore + 1);  // its own hiding undone
  EXPECT_NE(windows[0]->Saver, nullptr);
  EXPECT_TRUE(windows[0]->isVisible());
  EXPECT_FALSE(Application()->Terminated());
  // Closing window 0, the first monitor, terminates the application.
  CloseFromWindowManager(*windows[0]);
  QTRY_VERIFY(windows[0]->Saver == nullptr);
  EXPECT_TRUE(Application()->Terminated());
  EXPECT_EQ(CursorShowCount(), cursorBefore + 2);
  EXPECT_EQ(LogLinesWith("[1] exit trigger=window-closed"), 1);
  EXPECT_EQ(LogLinesWith("[0] exit trigger=window-closed"), 1);
  // Two exits in all, one logged under each index.
  EXPECT_EQ(LogLinesWith("exit trigger="), 2);
}

TEST_F(ShowWindow, ASystemColourIsTheSameColourOnEverySurface) {
  constexpr std::uint32_t kHighlight = 0xFF00000D;  // system colour 13: 51, 153, 255
  ShowData showData = SilentShow(1);
  showData.backColor = kHighlight;
  TfrmShowSaver& window = Start(showData);
  const QColor highlight(51, 153, 255);
  // The same system colour becomes 51, 153, 255 for the palette, for ToQColor and for
  // PixelFromColor, and gives the fixed value checked for FlashBackgroundColor.
  EXPECT_EQ(window.palette().color(QPalette::Window), highlight);
  EXPECT_EQ(ToQColor(window.Saver->BackColor()), highlight);
  EXPECT_EQ(PixelFromColor(window.Saver->BackColor()), MakePixel(51, 153, 255));
  EXPECT_EQ(FlashBackgroundColor(window.Saver->BackColor()), 0x023399FF);
}

TEST_F(ShowWindow, StopAnyAloneStopsAndHidesWhatPlaysAndTheShowGoesOn) {
  // A display time of 60 s, so nothing moves on during the checks.
  TfrmShowSaver& window = StartPictures(2, [](ShowData& s) { s.showSeconds = 60; });
  ASSERT_TRUE(window.TransitionView1->isVisible());
  window.TransitionView1->SetManual(true);  // holds the transition where it is
  ASSERT_TRUE(window.TransitionView1->Running());
  // StopAny stops the transition and hides the panels, without starting Timer1 or ending the show.
  window.StopAny();
  EXPECT_FALSE(window.TransitionView1->Running());
  EXPECT_FALSE(window.TransitionView1->isVisible());
  EXPECT_FALSE(window.pnVedeo->isVisible());
  EXPECT_FALSE(window.Timer1->isActive());  // a stopped transition is no finished item
  EXPECT_EQ(window.TraceFunction, "");
  EXPECT_EQ(window.TraceLine, "000");
  EXPECT_FALSE(Ended());
  // Manual mode is turned off again, so the next transition runs to its end.
  window.TransitionView1->SetManual(false);
  window.PlayRes();
  EXPECT_EQ(window.CurrentItem, 1);
  EXPECT_TRUE(window.TransitionView1->isVisible());
  QTRY_VERIFY(window.Timer1->isActive());  // the next transition reached its end
}

TEST_F(ShowWindow, ThePlayPictureTraceNamesEveryStepItTakes) {
  TfrmShowSaver& window = StartPictures(3, [](ShowData& s) { s.showSeconds = 60; });
  // The first transition is stopped, so the next OnStart comes from this PlayRes.
  window.TransitionView1->StopTransition();
  std::vector<std::string> atStart;
  // Records the trace at the moment the transition begins: PlayPicture at step "18".
  window.TransitionView1->OnStart = [&](TCustomTransitionView*, const Bitmap&, Bitmap&) {
    atStart = {window.TraceFunction, window.TraceLine};
  };
  window.PlayRes();
  EXPECT_EQ(atStart, (std::vector<std::string>{"PlayPicture", "18"}));
  EXPECT_EQ(window.TraceFunction, "");
  EXPECT_EQ(window.TraceLine, "000");
  // The display time survives the picture routine: 60 s is 60000 ms.
  EXPECT_EQ(window.Timer1->interval(), 60000);
  EXPECT_TRUE(window.KRVButton1->isVisible());
  // A picture that cannot be prepared stops the trace at GetFile.
  QFile::remove(QString::fromStdString(show_->Folder()) + "pic2.bmp");
  QStringList report;
  WhenModal([&report](QWidget* modal) {
    report = qobject_cast<TfrmShowError*>(modal)->Memo1->toPlainText().split('\n');
    modal->close();
  });
  // A zero interval makes the tick play item 2 at once.
  window.Timer1->setInterval(0);
  window.Timer1->start();
  QTRY_COMPARE(report.size(), 6);
  EXPECT_EQ(report[2], "function     :PlayPicture");
  // The trace stops at "16", before the transition would have started.
  EXPECT_EQ(report[3], "Lines     :16");
  EXPECT_EQ(window.CurrentItem, 2);
}

TEST_F(ShowWindow, ExitInAReportOpenedWhileTheMessageLoopRunsEndsTheLoop) {
  ShowData showData = SilentShow(1);
  showData.showSeconds = 0;
  showData.items.push_back({ikPicture, "", "missing.bmp", ".bmp"});
  TfrmShowSaver& window = Start(showData);
  QStringList report;
  WhenModal([&report](QWidget* modal) {
    auto* dialog = qobject_cast<TfrmShowError*>(modal);
    ASSERT_NE(dialog, nullptr);
    report = dialog->Memo1->toPlainText().split('\n');
    // Button2 is the report's exit.
    dialog->Button2->click();
  });
  bool stuck = false;
  // A 10-second guard ends a loop that failed to stop and sets stuck.
  QTimer::singleShot(10000, [&stuck] {
    stuck = true;
    QCoreApplication::exit(1);
  });
  // With showSeconds 0, Timer1 fires inside RunMessageLoop and plays the missing picture.
  window.ItemDone();  // Timer1 plays the missing picture from within the loop
  QElapsedTimer clock;
  clock.start();
  Application()->RunMessageLoop();
  EXPECT_FALSE(stuck);
  // Well under the guard, so the report's exit ended the loop itself.
  EXPECT_LT(clock.elapsed(), 5000);
  ASSERT_EQ(report.size(), 6);
  EXPECT_EQ(report[2], "function     :PlayPicture");
  EXPECT_EQ(report[4], "Object     :TTimer");
  EXPECT_TRUE(Application()->Terminated());
}

// The handler of unhandled errors belongs to the window set up last: its trace is reported,
// whichever window failed.
TEST_F(ShowWindow, TheWindowSetUpLastReportsWithItsOwnTrace) {
  ShowData showData = SilentShow(1);
  showData.showSeconds = 0;
  showData.items.push_back({ikPicture, "", "missing.bmp", ".bmp"});
  show_ = std::make_unique<TTestShow>(showData);
  std::vector<std::unique_ptr<TfrmShowSaver>> windows;
  for (int index : {0, 1}) {
    windows.push_back(
        std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), index}));
    windows.back()->setGeometry(index * 320, 0, 320, 240);
    windows.back()->show();
  }
  // Marker values that only window 1 can report.
  windows[1]->TraceFunction = "Marker";
  windows[1]->TraceLine = "7";
  QStringList report;
  QObject* owner = nullptr;
  WhenModal([&](QWidget* modal) {
    report = qobject_cast<TfrmShowError*>(modal)->Memo1->toPlainText().split('\n');
    owner = modal->parent();
    modal->close();
  });
  // Window 0 fails, but the report shows window 1's trace and has window 1 as its parent. Window
  // 0's own trace still names PlayPicture.
  windows[0]->ItemDone();  // the first window's Timer1 plays its missing picture
  QTRY_COMPARE(report.size(), 6);
  EXPECT_EQ(report[2], "function     :Marker");
  EXPECT_EQ(report[3], "Lines     :7");
  EXPECT_EQ(report[4], "Object     :TTimer");
  EXPECT_EQ(owner, windows[1].get());
  EXPECT_EQ(windows[0]->TraceFunction, "PlayPicture");
}

// A player whose trailer names the show data without a folder: the show data is read from the
// working folder, and relative records resolve to the root.
TEST_F(ShowWindow, AShowPathWithoutAFolderLeavesTheDataFolderEmpty) {
  const QTemporaryDir folder;
  {
    std::ofstream show(folder.filePath("show.krv").toStdString(), std::ios::binary);
    const auto bytes = EncodeShow(SilentShow(2));
    show.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream player(folder.filePath("player.scr").toStdString(), std::ios::binary);
    // The player holds only the trailer, naming the show with a bare file name.
    const auto trailer = EncodeTrailer("show.krv");
    player.write(reinterpret_cast<const char*>(trailer.data()),
                 static_cast<std::streamsize>(trailer.size()));
  }
  const QString before = QDir::currentPath();
  // The working folder is changed only for construction and show(), then restored before any
  // check.
  QDir::setCurrent(folder.path());
  window_ = std::make_unique<TfrmShowSaver>(nullptr,
                                            TShowWindowOptions{folder.filePath("player.scr"), 0});
  window_->setGeometry(0, 0, 320, 240);
  window_->show();
  QDir::setCurrent(before);
  ASSERT_NE(window_->Saver, nullptr);
  EXPECT_EQ(window_->Saver->DataDir(), "");
  EXPECT_EQ(window_->Saver->ItemCount(), 2);
  // item1 resolves against the empty data folder to "/item1".
  EXPECT_EQ(window_->Saver->ItemPath(1), "/item1");
  EXPECT_EQ(window_->CurrentItem, 0);
  EXPECT_EQ(LogLinesWith("setup-done items=2"), 1);
}

class IdleShutdownWindow : public ShowWindow {
 protected:
  // A silent show set to shut down after 1 minute, with StartTick 60001 ticks back. 60001 > 60000,
  // so the next PlayRes finds the shutdown due.
  TfrmShowSaver& StartDue(bool hosted = false) {
    ShowData showData = SilentShow(3);
    showData.shutdownEnabled = true;
    showData.shutdownMinutes = 1;
    TfrmShowSaver& window = Start(showData, false, hosted);
    window.StartTick = GetTickCount() - 60001;
    // Started so that the countdown opening can be seen to stop it.
    window.Timer1->start();
    return window;
  }
};

TEST_F(IdleShutdownWindow, CancelPlaysTheNextItemAndAsksAgainAtTheNextChange) {
  TfrmShowSaver& window = StartDue();
  const int cursorBefore = CursorShowCount();
  int asked = 0;
  const auto cancel = [&](QWidget* modal) {
    auto* countdown = qobject_cast<TfrmShutDown*>(modal);
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(window.Timer1->isActive());
    // The countdown's text, including its double space.
    EXPECT_EQ(countdown->Label1->text(), "The computer will shut down after 15  seconds");
    ++asked;
    countdown->Cancel->click();
  };
  WhenModal(cancel);
  window.PlayRes();
  EXPECT_EQ(window.CurrentItem, 1);
  WhenModal(cancel);
  window.PlayRes();
  EXPECT_EQ(window.CurrentItem, 2);
  EXPECT_EQ(asked, 2);
  // Each of the two countdowns raises the cursor count by one.
  EXPECT_EQ(CursorShowCount(), cursorBefore + 2);
  EXPECT_FALSE(Ended());
}

TEST_F(IdleShutdownWindow, AHostedShowCountsDownInsideItsWindow) {
  TfrmShowSaver& window = StartDue(true);
  bool seen = false;
  QTimer poll;
  // A hosted countdown is a child widget of the window, not a modal window, so it is found by
  // polling findChild instead of WhenModal.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* countdown = window.findChild<TfrmShutDown*>();
    if (countdown == nullptr || !countdown->isVisible()) return;
    poll.stop();
    seen = true;
    EXPECT_FALSE(countdown->isWindow());
    // It must lie wholly inside the window's rectangle.
    EXPECT_TRUE(window.rect().contains(countdown->geometry())) << countdown->x() << ","
                                                               << countdown->y();
    countdown->Cancel->click();
  });
  poll.start(10);
  window.PlayRes();
  EXPECT_TRUE(seen);
  EXPECT_EQ(window.CurrentItem, 1);
  EXPECT_FALSE(Ended());
}

TEST_F(IdleShutdownWindow, TheCountdownRunningOutEndsTheShowThenPowersOff) {
  QTemporaryDir markerDir;
  const QString marker = markerDir.filePath("powered-off");
  // The power-off command comes from this variable; here it writes a marker file.
  qputenv("SHOWSAVER_POWEROFF_COMMAND", ("echo off > '" + marker + "'").toLocal8Bit());
  TfrmShowSaver& window = StartDue();
  WhenModal([](QWidget* modal) {
    auto* countdown = qobject_cast<TfrmShutDown*>(modal);
    ASSERT_NE(countdown, nullptr);
    // Fifteen direct ticks run the countdown out without waiting 15 seconds.
    for (int tick = 0; tick < 15; ++tick) countdown->Timer1Timer();
  });
  window.PlayRes();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(LogLinesWith("exit trigger=shutdown"), 1);
  QTRY_VERIFY(QFile::exists(marker));
  // Set back to true, a command that does nothing.
  qputenv("SHOWSAVER_POWEROFF_COMMAND", "true");
}

TEST_F(IdleShutdownWindow, AnExitTriggerDuringTheCountdownEndsTheShowWithoutPowerOff) {
  QTemporaryDir markerDir;
  const QString marker = markerDir.filePath("powered-off");
  qputenv("SHOWSAVER_POWEROFF_COMMAND", ("echo off > '" + marker + "'").toLocal8Bit());
  TfrmShowSaver& window = StartDue();
  WhenModal([&window](QWidget*) {
    // The screen-save event arrives while the countdown is open.
    QCoreApplication::postEvent(&window, new QEvent(ScreenSaveEventType()));
  });
  window.PlayRes();
  EXPECT_TRUE(Ended());
  ClearQuitRequest();
  // A command started after the show ended has run: one the show had started would have too.
  const QString probe = markerDir.filePath("probe");
  EXPECT_TRUE(QProcess::startDetached("sh", {"-c", "echo done > '" + probe + "'"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(probe); }, 10000));
  // The probe ran, but the marker is absent, so no power-off command ran.
  EXPECT_FALSE(QFile::exists(marker));
  qputenv("SHOWSAVER_POWEROFF_COMMAND", "true");
}

TEST_F(ShowWindow, PreviewIsNeverDue) {
  ShowData showData = SilentShow(2);
  showData.shutdownEnabled = true;
  TfrmShowSaver& window = Start(showData, true);
  // Two minutes past the start tick, and still not due, because the window is a preview.
  window.StartTick = GetTickCount() - 120000;
  EXPECT_FALSE(window.ShutdownDue());
}

}  // namespace

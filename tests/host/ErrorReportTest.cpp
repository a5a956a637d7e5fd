/*
 * These tests check how a failure becomes the six labelled report lines and which class names
 * users see for objects and exceptions. They check that an exception thrown from a timer slot
 * reaches the application's installed handler with the timer as sender, and what the error dialog
 * shows and does. They also cover the title and text cutting helpers and the message box that
 * applies them. Dialogs opened with exec are inspected through WhenModal, whose callback receives
 * the modal widget, reads it and closes it so the blocking call returns.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "ShowFixture.h"
#include "host/CustomModule.h"
#include "host/ReportNames.h"
#include "host/ShowApplication.h"
#include "host/ShowError.h"
#include "host/ShowSaver.h"
#include "platform/Errors.h"
#include "ui/KRVButton.h"

namespace {

TEST(ErrorReport, LinesCarryTheirLabelsWithNoSpaceAdded) {
  // Each label carries its own padding and colon, so a line is the label followed directly by the
  // value, in the fixed order message, code, function, lines, object, class; the line number is
  // passed as a string.
  const auto lines = ErrorReportLines(EReadError(kStreamReadError), "FormShow", "8", "TTimer");
  EXPECT_EQ(lines, (std::vector<std::string>{"Error Message:Stream read error", "Error    Code:0",
                                             "function     :FormShow", "Lines     :8",
                                             "Object     :TTimer", "Error Class:EReadError"}));
  // The code comes from the error itself (17 here), and an empty object name leaves nothing after
  // the colon.
  const auto players = ErrorReportLines(EConvertError("x", 17), "", "000", "");
  EXPECT_EQ(players[1], "Error    Code:17");
  EXPECT_EQ(players[4], "Object     :");
  EXPECT_EQ(players[5], "Error Class:EConvertError");
}

TEST(ErrorReport, NamesAsOurUsersKnowThem) {
  QTimer timer;
  TfrmShowSaver window;
  // Report names use the T-prefixed names users know rather than the Qt class names: a QTimer
  // reports as TTimer and the application instance as TApplication.
  EXPECT_EQ(ReportClassName(&timer), "TTimer");
  EXPECT_EQ(ReportClassName(QCoreApplication::instance()), "TApplication");
  EXPECT_EQ(ReportClassName(&window), "TfrmShowSaver");
  EXPECT_EQ(ReportClassName(window.KRVButton1), "TKRVButton");
  // winId forces the native window to exist, so windowHandle is not null; that QWindow then
  // reports the name of its widget.
  window.winId();
  EXPECT_EQ(ReportClassName(window.windowHandle()), "TfrmShowSaver");
  // An exception type with no name of its own reports as Exception, while std::bad_alloc maps to
  // EOutOfMemory.
  EXPECT_EQ(ErrorClassName(std::runtime_error("x")), "Exception");
  EXPECT_EQ(ErrorClassName(std::bad_alloc()), "EOutOfMemory");
  EXPECT_EQ(ErrorClassName(EReadError("x")), "EReadError");
}

TEST(ErrorReport, AnErrorEscapingATimerReachesTheHandlerWithTheTimerAsSender) {
  const QObject owner;
  std::string sender;
  std::string errorClass;
  // The handler is registered under owner and removed with the same key before the checks, so it
  // does not stay installed for later tests.
  Application()->SetExceptionHandler(&owner, [&](QObject* from, const std::exception& error) {
    sender = ReportClassName(from);
    errorClass = ErrorClassName(error);
  });
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [] { throw EInvalidOperation("boom"); });
  // A zero-interval single shot fires on a later event loop pass, and QTRY_VERIFY keeps spinning
  // the loop until the handler has filled in sender.
  timer.start(0);
  QTRY_VERIFY(!sender.empty());
  Application()->ClearExceptionHandler(&owner);
  EXPECT_EQ(sender, "TTimer");
  EXPECT_EQ(errorClass, "EInvalidOperation");
}

TEST(ErrorReport, ATruncatedShowFileIsReportedWithTheSetUpStep) {
  ShowData showData = SilentShow(2);
  const TTestShow show(showData, 624 + 1296 + 100);  // ends inside the second item record
  TfrmShowSaver window(nullptr, {show.PlayerPath(), 0});
  QStringList lines;
  QString caption;
  QSize size;
  // The report is modal, so its contents are captured inside the callback, before it is closed.
  WhenModal([&](QWidget* modal) {
    auto* report = qobject_cast<TfrmShowError*>(modal);
    ASSERT_NE(report, nullptr);
    lines = report->Memo1->toPlainText().split('\n');
    caption = report->windowTitle();
    size = report->size();
    EXPECT_EQ(report->Label1->text(), "The program had heppen a error");
    EXPECT_EQ(report->Button1->text(), "Report");
    EXPECT_EQ(report->Button2->text(), "Exit");
    report->Button1->click();  // "Report" does nothing: the report stays open
    EXPECT_TRUE(report->isVisible());
    report->close();  // closing returns to the show
  });
  // Showing the window runs the set-up step in which the read fails, so the report names FormShow
  // as the function and the window itself as the object.
  window.show();
  EXPECT_EQ(lines, (QStringList{"Error Message:Stream read error", "Error    Code:0",
                                "function     :FormShow", "Lines     :8",
                                "Object     :TfrmShowSaver", "Error Class:EReadError"}));
  EXPECT_EQ(caption, "Error");
  EXPECT_EQ(size, QSize(325, 225));
  EXPECT_TRUE(window.isVisible());
  // TraceFunction still holds the step that failed after the report has closed.
  EXPECT_EQ(window.TraceFunction, "FormShow");
  // The report belongs to the window and outlives its closing.
  EXPECT_EQ(window.findChildren<TfrmShowError*>().size(), 1);
}

TEST(ErrorReport, ExitEndsTheProgramAlsoBeforeTheMessageLoopRuns) {
  TfrmShowError report(nullptr);
  bool stillOpen = false;
  bool fallbackRan = false;
  WhenModal([&](QWidget*) {
    report.Button2->click();
    // Running at all means Exit did not end the dialog's loop: exec went on to this timer.
    QTimer::singleShot(1000, &report, [&] {
      fallbackRan = true;
      stillOpen = report.isVisible();
      report.close();
    });
  });
  // exec blocks until the dialog ends; if Exit ends the program here, the one-second fallback
  // never runs.
  report.exec();
  EXPECT_FALSE(fallbackRan);
  EXPECT_FALSE(stillOpen);
  // Terminated records the quit request, and ClearQuitRequest resets it so later tests run
  // normally.
  EXPECT_TRUE(Application()->Terminated());
  ClearQuitRequest();
}

TEST(CustomModule, ApplicationTitleRule) {
  // The title drops the path and everything from the first dot; "MyShow" and "ALLCAPS" come out
  // with only the first letter upper case, a name with two dots keeps its case as it stands, and a
  // name that starts with a dot gives an empty title.
  EXPECT_EQ(ApplicationTitle("/home/u/MyShow.scr"), "Myshow");
  EXPECT_EQ(ApplicationTitle("ALLCAPS"), "Allcaps");
  EXPECT_EQ(ApplicationTitle("/x/show.saver.scr"), "show");
  EXPECT_EQ(ApplicationTitle("/x/.hidden"), "");
}

TEST(CustomModule, TextIsCutToItsBufferBetweenCharacters) {
  // The limit counts bytes, so 70 'a' cut at 63 leaves 63.
  EXPECT_EQ(TruncateText(std::string(70, 'a'), 63), std::string(63, 'a'));
  EXPECT_EQ(TruncateText("short", 63), "short");
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "é";  // two bytes each
  // Forty two-byte characters are 80 bytes; cutting at 63 would split the 32nd character, so 31
  // characters (62 bytes) remain.
  EXPECT_EQ(TruncateText(accents, 63).size(), 62u);
  EXPECT_EQ(TruncateText(std::string(2000, 'x'), 1023).size(), 1023u);
}

TEST(CustomModule, MessageBoxShowsTheCutTitleAndText) {
  QString title;
  QString text;
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  // The text comes before the title: the 1500-character text is cut to 1023 and the 100-character
  // title to 63.
  CustomMessageBox(nullptr, std::string(1500, 't'), std::string(100, 'T'),
                   QMessageBox::Information);
  EXPECT_EQ(title, QString(63, 'T'));
  EXPECT_EQ(text, QString(1023, 't'));
}

}  // namespace

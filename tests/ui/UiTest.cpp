/*
 * Qt Test cases for the close button's three pictures, the picture button's states, drawing and
 * caption, and the shutdown countdown dialog. Each button test builds a Fixture: a shown green
 * parent holding a 40 × 30 button at (10, 10) with the close pictures. A grabbed parent image can
 * then be compared with picture pixels shifted by 10. States are driven by Enter and Leave events
 * sent straight to the button and by QTest mouse presses, and CurrentPicture tells which picture
 * kind was chosen. The countdown tests call the timer slot by hand, record finished with a
 * QSignalSpy and use a QPointer to see the dialog delete itself.
 */
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ui/CloseButtonPictures.h"
#include "ui/KRVButton.h"
#include "ui/ShutdownComputer.h"

using Kind = TKRVButton::TPictureKind;

class UiTest : public QObject {
  Q_OBJECT

 private:
  // A shown button with the close button's pictures, inside a parent of a known colour.
  struct Fixture {
    // Declared before button so it is built first; the button is its Qt child and is deleted with
    // it.
    QWidget parent;
    TKRVButton* button;
    Fixture() : button(new TKRVButton(&parent)) {
      parent.resize(100, 100);
      parent.setAutoFillBackground(true);
      QPalette palette = parent.palette();
      palette.setColor(QPalette::Window, Qt::green);
      parent.setPalette(palette);
      button->setGeometry(10, 10, 40, 30);
      button->SetPicNormal(CloseButtonNormal());
      button->SetPicOnMouseIn(CloseButtonMouseIn());
      button->SetPicOnMouseDown(CloseButtonMouseDown());
      parent.show();
      // Waiting for exposure lets grab() and the mouse events act on a mapped window; on failure
      // QVERIFY records it and returns from the constructor.
      QVERIFY(QTest::qWaitForWindowExposed(&parent));
    }
    // sendEvent delivers at once, so the button's state has changed when Send returns, and the
    // real pointer never moves.
    void Send(QEvent::Type type) {
      QEvent event(type);
      QCoreApplication::sendEvent(button, &event);
    }
  };

 private slots:
  void picturesAreNineteenByEighteenWithTheirCrosses() {
    for (const QImage& picture :
         {CloseButtonNormal(), CloseButtonMouseIn(), CloseButtonMouseDown()}) {
      QCOMPARE(picture.size(), QSize(19, 18));
      QCOMPARE(picture.format(), QImage::Format_RGB888);
    }
    // The cross runs through the middle; the faces differ in colour.
    QCOMPARE(CloseButtonNormal().pixelColor(9, 8), QColor(121, 0, 0));
    QCOMPARE(CloseButtonMouseIn().pixelColor(9, 8), QColor(121, 0, 0));
    // (9, 8) is the middle pixel of 19 × 18: column 9 of 0..18, row 8 of 0..17.
    QCOMPARE(CloseButtonMouseDown().pixelColor(9, 8), QColor(80, 0, 0));
    QVERIFY(CloseButtonNormal().pixelColor(9, 2) != CloseButtonMouseIn().pixelColor(9, 2));
    QVERIFY(CloseButtonMouseIn().pixelColor(9, 2).blue() >
            CloseButtonMouseIn().pixelColor(9, 2).red());
    // The pressed cross is smaller: its end is one pixel further in.
    QCOMPARE(CloseButtonNormal().pixelColor(5, 5), QColor(121, 0, 0));
    QVERIFY(CloseButtonMouseDown().pixelColor(5, 5) != QColor(80, 0, 0));
  }

  void statesFollowTheMouseAndAClickIsRaised() {
    Fixture f;
    int clicks = 0;
    f.button->OnClick = [&](QObject* sender) {
      QCOMPARE(sender, static_cast<QObject*>(f.button));
      ++clicks;
    };
    QCOMPARE(f.button->CurrentPicture(), Kind::Normal);
    f.Send(QEvent::Enter);
    QCOMPARE(f.button->CurrentPicture(), Kind::MouseIn);
    // (5, 5) lies inside the 40 × 30 button.
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.button->CurrentPicture(), Kind::MouseDown);
    // A press alone raises no click; the click comes with the release.
    QCOMPARE(clicks, 0);
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.button->CurrentPicture(), Kind::Normal);
    QCOMPARE(clicks, 1);
    // Released outside the button: no click.
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    // (80, 80) lies outside the 40 × 30 button, so this release must not count.
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(80, 80));
    QCOMPARE(clicks, 1);
    f.Send(QEvent::Enter);
    f.Send(QEvent::Leave);
    QCOMPARE(f.button->CurrentPicture(), Kind::Normal);
  }

  void statesSurviveRepaintsOfWhatAnimatesBeneath() {
    Fixture f;
    QWidget beneath(&f.parent);
    beneath.setGeometry(0, 0, 100, 100);
    // Lowered under the button and covering it, so each repaint of it also touches the button's
    // area, as animation frames would.
    beneath.lower();
    beneath.show();
    const auto repaintBeneath = [&] {
      for (int frame = 0; frame < 3; ++frame) beneath.repaint();
    };
    // Parent point (19, 12) is button pixel (9, 2). It is compared with pixel (9, 2) of the
    // picture stretched to 40 × 30, which holds only if the button stretches its picture.
    const QPoint face(10 + 9, 10 + 2);  // above the cross, inside the button
    f.Send(QEvent::Enter);
    repaintBeneath();
    QCOMPARE(f.button->CurrentPicture(), Kind::MouseIn);
    const QImage mouseIn = CloseButtonMouseIn().scaled(40, 30);
    // QTRY_COMPARE retries until the repaint has reached the grabbed image.
    QTRY_COMPARE(f.parent.grab().toImage().pixelColor(face), mouseIn.pixelColor(9, 2));
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    repaintBeneath();
    QCOMPARE(f.button->CurrentPicture(), Kind::MouseDown);
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    repaintBeneath();
    QCOMPARE(f.button->CurrentPicture(), Kind::Normal);
  }

  void aStateWithoutItsPictureKeepsTheCurrentOne() {
    Fixture f;
    // An empty image counts as no MouseIn picture.
    f.button->SetPicOnMouseIn(QImage());
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    f.Send(QEvent::Enter);
    // Entering while pressed would choose MouseIn, which has no picture, so MouseDown stays.
    QCOMPARE(f.button->CurrentPicture(), Kind::MouseDown);
  }

  void autoSizeTakesThePictureSizeAtTheNextDrawing() {
    Fixture f;
    QCOMPARE(f.button->size(), QSize(40, 30));
    f.button->SetAutoSize(true);
    // Retried because the size follows the picture only at the next drawing.
    QTRY_COMPARE(f.button->size(), QSize(19, 18));
    QImage shown = f.parent.grab().toImage();
    // Drawn unscaled now, the picture's centre (9, 8) is at parent (19, 18).
    QCOMPARE(shown.pixelColor(10 + 9, 10 + 8), QColor(121, 0, 0));
  }

  void aDisabledButtonWithoutItsPictureDrawsNothing() {
    Fixture f;
    f.button->SetEnabled(false);
    QCOMPARE(f.button->CurrentPicture(), Kind::Disabled);
    f.Send(QEvent::Enter);
    QCOMPARE(f.button->CurrentPicture(), Kind::Disabled);
    const QImage shown = f.parent.grab().toImage();
    // With no Disabled picture, the parent's green shows at the button's centre.
    QCOMPARE(shown.pixelColor(10 + 9, 10 + 8), QColor(Qt::green));
    f.button->SetEnabled(true);
    // Re-enabling gives Normal even though an Enter arrived while disabled.
    QCOMPARE(f.button->CurrentPicture(), Kind::Normal);
  }

  void aDisabledPictureIsShownWhileDisabled() {
    Fixture f;
    QImage grey(19, 18, QImage::Format_RGB888);
    grey.fill(QColor(90, 90, 90));
    f.button->SetPicDisabled(grey);
    f.button->SetEnabled(false);
    QCOMPARE(f.button->CurrentPicture(), Kind::Disabled);
    // Parent (20, 20) is button pixel (10, 10), inside the grey whether it is scaled or not.
    QTRY_COMPARE(f.parent.grab().toImage().pixelColor(20, 20), QColor(90, 90, 90));
  }

  void captionIsCentredOverThePicture() {
    Fixture f;
    QImage white(40, 30, QImage::Format_RGB888);
    white.fill(Qt::white);
    f.button->SetPicNormal(white);
    QFont font = f.button->Font();
    font.setPixelSize(20);
    f.button->SetFont(font);
    f.button->SetCaptionW(QStringLiteral("\u25A0"));  // a filled square
    f.button->update();
    // The glyph covers the button's centre (20, 15), while the corner (1, 1) stays white.
    QTRY_VERIFY(f.parent.grab().toImage().pixelColor(10 + 20, 10 + 15) != QColor(Qt::white));
    QCOMPARE(f.parent.grab().toImage().pixelColor(10 + 1, 10 + 1), QColor(Qt::white));
  }

  void transparentDropsTheBottomLeftColour() {
    Fixture f;
    // The button's bottom-left pixel (0, 29) is at parent (10, 39).
    f.button->SetTransparent(true);
    // The close button's surround (its bottom-left pixel) lets the parent show through.
    QTRY_COMPARE(f.parent.grab().toImage().pixelColor(10, 10 + 29), QColor(Qt::green));
  }

  void countdownCountsFifteenSecondsThenEndsWithOK() {
    auto* countdown = new TfrmShutDown(nullptr);
    QPointer<TfrmShutDown> guard(countdown);
    QCOMPARE(countdown->size(), QSize(305, 128));
    QCOMPARE(countdown->windowTitle(), QString());
    QCOMPARE(countdown->Cancel->text(), QString("Cancel"));
    QVERIFY(countdown->Timer1->isActive());
    QCOMPARE(countdown->Timer1->interval(), 1000);
    QCOMPARE(countdown->Label1->text(), QString("The computer will shut down after 15  seconds"));
    countdown->show();
    QSignalSpy finished(countdown, &QDialog::finished);
    QStringList shown;
    // Stops after 15 ticks, or earlier if finished fires.
    for (int tick = 0; tick < 15 && finished.isEmpty(); ++tick) {
      countdown->Timer1Timer();
      // Word 6 of "The computer will shut down after 15  seconds" is the count. Traced, the 15
      // ticks show 15, 14, … 1, and finished fires on the fifteenth.
      shown << countdown->Label1->text().section(' ', 6, 6);
    }
    QCOMPARE(shown.first(), QString("15"));
    QCOMPARE(shown[1], QString("14"));
    QCOMPARE(shown.last(), QString("1"));
    QCOMPARE(shown.size(), 15);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), TfrmShutDown::mrOK);
    QTRY_VERIFY(guard.isNull());  // it frees itself on closing
  }

  void countdownHasNoTitleAndEscDoesNotCancelIt() {
    auto* countdown = new TfrmShutDown(nullptr);
    QPointer<TfrmShutDown> guard(countdown);
    countdown->show();
    QVERIFY(QTest::qWaitForWindowExposed(countdown));
    QProcess xprop;
    // xprop reads the window's properties by its X id, so this test needs an X display.
    xprop.start("xprop", {"-id", QString::number(countdown->winId()), "_NET_WM_NAME", "WM_NAME"});
    QVERIFY(xprop.waitForFinished(5000));
    // Both title properties are there and empty: "_NET_WM_NAME(UTF8_STRING) = " and so on.
    const QStringList titles =
        QString::fromUtf8(xprop.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // xprop prints one line per property asked for.
    QCOMPARE(titles.size(), 2);
    for (const QString& title : titles) QVERIFY2(title.endsWith(") = "), qPrintable(title));
    QSignalSpy finished(countdown, &QDialog::finished);
    // Escape neither ends the dialog nor stops its timer.
    QTest::keyClick(countdown, Qt::Key_Escape);
    QCOMPARE(finished.size(), 0);
    QVERIFY(countdown->isVisible());
    QVERIFY(countdown->Timer1->isActive());
    countdown->Cancel->click();
    QCOMPARE(finished.size(), 1);
    QTRY_VERIFY(guard.isNull());
  }

  void cancelAndTheCloseBoxEndWithCancel() {
    for (bool viaCloseBox : {false, true}) {
      auto* countdown = new TfrmShutDown(nullptr);
      countdown->show();
      QSignalSpy finished(countdown, &QDialog::finished);
      if (viaCloseBox)
        countdown->close();
      else
        countdown->Cancel->click();
      QCOMPARE(finished.size(), 1);
      // Both the button and the close box must end with mrCancel, never mrOK.
      QCOMPARE(finished.first().first().toInt(), TfrmShutDown::mrCancel);
    }
  }
};

QTEST_MAIN(UiTest)
#include "UiTest.moc"

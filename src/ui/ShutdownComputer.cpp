/*
 * A countdown dialog that closes itself with mrOK after 15 one-second timer ticks, or with
 * mrCancel when Cancel or the close box ends it. It is centred on its owner's screen, or on the
 * primary screen when it has no owner. ShutdownWindows passes straight on to PowerOffComputer.
 */
#include "ui/ShutdownComputer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/PowerOff.h"
#include "platform/TopLevelWindow.h"

TfrmShutDown::TfrmShutDown(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString());
  setAttribute(Qt::WA_DeleteOnClose);
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  setFont(font);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFixedSize(305, 128);
  Label1 = new QLabel(this);
  Label1->setGeometry(48, 24, 222, 13);
  Cancel = new QPushButton("Cancel", this);
  Cancel->setGeometry(112, 56, 75, 25);
  Cancel->setFocus();
  connect(Cancel, &QPushButton::clicked, this, &TfrmShutDown::CancelClick);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TfrmShutDown::Timer1Timer);
  Timer1->start();
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  // Centres the dialog, whose size is fixed above, on that screen's geometry.
  move(screen->geometry().center() - rect().center());
  FormCreate();
}

QString ShutdownCountdownText(int seconds) {
  return QString("The computer will shut down after %1  seconds").arg(seconds);
}

void TfrmShutDown::FormCreate() {
  Seconds = 15;
  Label1->setText(ShutdownCountdownText(15));
}

// The label shows Seconds before it is lowered: 15 from FormCreate, then 15, 14 … 1 on the ticks;
// after the tick showing 1, Seconds is 0 and the dialog ends with mrOK.
void TfrmShutDown::Timer1Timer() {
  Label1->setText(ShutdownCountdownText(Seconds));
  Seconds = Seconds - 1;
  if (Seconds <= 0) {
    Timer1->stop();
    done(mrOK);
  }
}

void TfrmShutDown::CancelClick() {
  Timer1->stop();
  done(mrCancel);
}

// The close box arrives here, so closing counts as Cancel and stops the timer.
void TfrmShutDown::reject() {
  CancelClick();
}

void TfrmShutDown::keyPressEvent(QKeyEvent* event) {
  // Esc is swallowed before QDialog would turn it into reject().
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void TfrmShutDown::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Drawn inside a hosted show's window, the countdown is no window and has no title.
  if (const QWindow* window = windowHandle(); window != nullptr && isWindow())
    ClearWindowTitle(*window);
}

void ShutdownWindows() {
  PowerOffComputer();
}

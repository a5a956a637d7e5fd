#pragma once

#include <QObject>
#include <QSocketNotifier>

// SIGTERM, SIGINT and SIGHUP stand for the system's screen-saver command. The signal handler
// only writes a byte to a pipe; the notifier reads it in the event loop and emits
// ScreenSaveCommand on the user-interface thread. One instance per process.
//
// The first signal also starts a deadline: when the process still runs 1 second later (the
// user-interface thread is busy and never read the pipe), a thread of its own runs the action set
// with SetScreenSaveDeadlineAction and ends the process at once with status 0, the status of a
// show ended by the command.
class TScreenSaveSignals : public QObject {
  Q_OBJECT

 public:
  explicit TScreenSaveSignals(QObject* parent = nullptr);
  ~TScreenSaveSignals() override;
  TScreenSaveSignals(const TScreenSaveSignals&) = delete;
  TScreenSaveSignals& operator=(const TScreenSaveSignals&) = delete;

 signals:
  void ScreenSaveCommand(int signalNumber);

 private:
  void ReadPipe();

  QSocketNotifier* notifier_ = nullptr;
};

// What must happen before the process ends at the deadline; it runs on the deadline's thread.
void SetScreenSaveDeadlineAction(void (*action)());

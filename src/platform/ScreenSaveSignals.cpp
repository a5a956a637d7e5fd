/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal and a hard deadline. OnSignal writes the
 * signal number as one byte into a non-blocking pipe and posts a semaphore. The socket notifier
 * wakes ReadPipe in the event loop, which emits ScreenSaveCommand for each byte. The detached
 * watcher waits on that semaphore and, one second after the first post, runs the stored action and
 * calls _exit(0).
 */
#include "platform/ScreenSaveSignals.h"

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/Errors.h"

namespace {

int signalPipe[2] = {-1, -1};
constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

constexpr auto kDeadline = std::chrono::milliseconds(1000);
sem_t deadlineStart;
std::atomic<void (*)()> deadlineAction{nullptr};

void OnSignal(int signalNumber) {
  // write can change errno, so it is restored for the interrupted code.
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  ::sem_post(&deadlineStart);
  errno = savedErrno;
}

// Waits for the first signal, then gives the process the deadline to end by itself.
void WatchDeadline() {
  // sem_wait is retried whenever a signal interrupts it.
  while (::sem_wait(&deadlineStart) != 0) {
  }
  std::this_thread::sleep_for(kDeadline);
  if (void (*action)() = deadlineAction.load()) action();
  ::_exit(0);
}

// The deadline's thread lives as long as the process: once started, the deadline holds even
// while the process ends normally.
void StartDeadlineWatch() {
  static std::once_flag started;
  std::call_once(started, [] {
    if (::sem_init(&deadlineStart, 0, 0) != 0) throw EOSError("Cannot create the signal deadline");
    std::thread(WatchDeadline).detach();
  });
}

}  // namespace

TScreenSaveSignals::TScreenSaveSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw EOSError("Cannot create the signal pipe");
  StartDeadlineWatch();
  notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TScreenSaveSignals::ReadPipe);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by these signals resume rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  for (int number : kSignals) sigaction(number, &action, nullptr);
}

TScreenSaveSignals::~TScreenSaveSignals() {
  for (int number : kSignals) std::signal(number, SIG_DFL);
  delete notifier_;
  ::close(signalPipe[0]);
  ::close(signalPipe[1]);
  // Reset so the handler's write fails instead of reaching a reused descriptor number.
  signalPipe[0] = signalPipe[1] = -1;
}

void TScreenSaveSignals::ReadPipe() {
  unsigned char byte = 0;
  while (::read(signalPipe[0], &byte, 1) == 1) emit ScreenSaveCommand(byte);
}

void SetScreenSaveDeadlineAction(void (*action)()) {
  deadlineAction.store(action);
}

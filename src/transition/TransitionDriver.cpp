// The transition driver of TCustomTransitionView: starting, the frame loop (worker thread or
// inline), composing frames, stopping and finishing.
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>

#include "effects/FrameComposer.h"
#include "platform/TickCount.h"
#include "transition/AnimateThread.h"
#include "transition/BitmapImage.h"
#include "transition/DevicePixels.h"
#include "transition/FrameStep.h"
#include "transition/PictureRect.h"
#include "transition/TransitionEvents.h"
#include "transition/TransitionView.h"

namespace {

// Differences of Now() are divided by this to give milliseconds, and delays in milliseconds are
// multiplied by it.
constexpr std::int64_t kNsPerMs = 1'000'000;

std::int64_t Now() {
  return static_cast<std::int64_t>(HighResolutionCounter());
}

// The alpha is forced to 0xFF so that fills with the background colour are always opaque.
Pixel OpaquePixel(TColor color) {
  const QColor c = ToQColor(color);
  return MakePixel(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue()), 0xFF);
}

// Clears a flag when the scope ends.
struct FlagReset {
  std::atomic<bool>& flag;
  // StopTransition uses this so that stopping_ is cleared even when FinishTransition throws.
  ~FlagReset() { flag = false; }
};

}  // namespace

// Returns true when the call has been taken over. From another thread, it is posted to the UI
// thread. On the UI thread while a HoldCalls is active, it is queued for RunHeldCalls. Otherwise
// it returns false, and the caller goes on with the call at once.
bool TCustomTransitionView::DeferToUiThread(std::function<void()> fn) {
  if (QThread::currentThread() != thread()) {
    PostToUiThread(std::move(fn));
    return true;
  }
  if (holding_ == 0) return false;
  heldCalls_.push_back(std::move(fn));
  return true;
}

void TCustomTransitionView::RunHeldCalls() {
  if (QThread::currentThread() != thread() || holding_ != 0) return;
  const QPointer<TCustomTransitionView> self(this);
  // The queue is emptied before the calls run, so calls queued while they run wait for the next
  // RunHeldCalls. The QPointer check drops the remaining calls if one of them destroyed the view.
  for (const auto& call : std::exchange(heldCalls_, {})) {
    if (!self) return;
    call();
  }
}

// Holds nest through the holding_ counter. A hold made off the view's thread does nothing, and the
// current uncaught-exception count is recorded for the destructor.
TCustomTransitionView::HoldCalls::HoldCalls(TCustomTransitionView& view)
    : view_(view),
      active_(QThread::currentThread() == view.thread()),
      failures_(std::uncaught_exceptions()) {
  if (active_) ++view_.holding_;
}

TCustomTransitionView::HoldCalls::~HoldCalls() {
  if (!active_) return;
  // When the outermost hold ends while an exception is unwinding, the queued calls are discarded
  // instead of being run later.
  if (--view_.holding_ == 0 && std::uncaught_exceptions() > failures_) view_.heldCalls_.clear();
}

// Starting -----------------------------------------------------------------------------------

void TCustomTransitionView::StartTransition() {
  // Also catches handler calls made during OnStart, which run later from RunHeldCalls.
  if (DeferToUiThread([this] { StartTransition(); })) return;
  if (running_ || !picture_.HasGraphic()) return;
  running_ = true;
  const QPointer<TCustomTransitionView> self(this);
  // The serial marks this start, so the checks below can tell whether a handler started a newer
  // transition meanwhile.
  const std::uint64_t serial = ++transitionSerial_;
  try {
    PrepareTransition();
    // Runs calls that handlers made during OnStart, such as StopTransition or SetManual, before
    // deciding whether to animate.
    RunHeldCalls();
    // OnStart may have ended, replaced or handed over this transition meanwhile.
    if (self && running_ && transitionSerial_ == serial && !manual_ && !stopping_) Animate();
  } catch (...) {
    // Clean up only if the failing transition is still this one.
    if (self && running_ && transitionSerial_ == serial) {
      FreeTransitionBitmaps();
      running_ = false;
    }
    throw;
  }
}

void TCustomTransitionView::PrepareTransition() {
  const int w = picture_.Width();
  const int h = picture_.Height();
  // With overDraw_ and an unchanged size, the transition starts from what is on screen now;
  // otherwise the old frame is painted from the background.
  if (overDraw_ && screenBitmap_.Width() == w && screenBitmap_.Height() == h) {
    oldFromBackground_ = false;
    std::lock_guard lock(screenLock_);
    oldBitmap_ = std::make_unique<Bitmap>(screenBitmap_.Clone());
  } else {
    // Drawn from the background by CalcPictureRect below.
    oldFromBackground_ = true;
    // This is only a placeholder fill; the bitmap is drawn over once displayRect_ is known.
    oldBitmap_ = std::make_unique<Bitmap>(w, h, OpaquePixel(color_));
  }
  // The picture is drawn over an opaque fill of color_, so its transparent parts come out in that
  // colour.
  pictureBitmap_ = std::make_unique<Bitmap>(w, h, OpaquePixel(color_));
  {
    QImage target = WrapBitmap(*pictureBitmap_);
    QPainter painter(&target);
    painter.drawImage(0, 0, picture_.Graphic());
  }
  sourceRect_ = QRect(0, 0, w, h);
  // Must come before DrawOldFromBackground, which sizes its image from displayRect_.
  displayRect_ = ComputePictureRect(DeviceSize(*this), frameWidth_, sourceRect_.size(), center_,
                                    stretch_, proportional_);
  if (oldFromBackground_) DrawOldFromBackground();
  {
    // The clone is made before the lock is taken, so screenLock_ is held only for the move.
    Bitmap screen = oldBitmap_->Clone();
    std::lock_guard lock(screenLock_);
    screenBitmap_ = std::move(screen);
  }
  // Set directly, not through SetProgress, so no frame is composed and no OnProgress fires for the
  // starting point.
  progress_ = reverse_ ? 100 : 0;
  update();
  // Calls from OnStart handlers are queued by this hold and run by StartTransition after
  // PrepareTransition returns.
  const HoldCalls hold(*this);
  NotifyStart(*pictureBitmap_, *oldBitmap_);
}

void TCustomTransitionView::Animate() {
  if (!threaded_) {
    RunInlineLoop();
    return;
  }
  if (worker_) return;  // an OnStart handler has handed the transition to a worker already
  worker_ = std::make_unique<TAnimateThread>(this);
  worker_->start(ToQThreadPriority(threadPriority_));
}

// The frame loop -----------------------------------------------------------------------------

TCustomTransitionView::StepResult TCustomTransitionView::StepProgress(int step) {
  const std::int64_t start = Now();
  const int p = progress_;
  int next = 0;
  if (!reverse_) {
    // Forward steps clamp at 100 without computing p + step past it: p = 95, step = 10 gives 100;
    // p = 80 gives 90.
    next = p < 100 - step ? p + step : 100;
  } else {
    // Reverse steps clamp at 0: p = 5, step = 10 gives 0.
    next = step < p ? p - step : 0;
  }
  SetProgress(next);
  const bool more = reverse_ ? progress_ != 0 : progress_ != 100;
  // elapsedMs is the time SetProgress took, including composing, repainting and handlers; it sets
  // the wait and the next step.
  return {more, start, static_cast<int>((Now() - start) / kNsPerMs)};
}

std::int64_t TCustomTransitionView::FrameDeadline(const StepResult& frame) const {
  // For example, delay_ = 40 puts the deadline 40,000,000 units after the frame started.
  return frame.startNs + std::int64_t{delay_} * kNsPerMs;
}

int TCustomTransitionView::NextStep(const StepResult& frame, int step) const {
  return NextFrameStep(step_, step, delay_, frame.elapsedMs, exactTiming_);
}

void TCustomTransitionView::RunInlineLoop() {
  // FinishTransition, SetManual and any newer loop all bump loopToken_, so this loop then returns
  // without finishing anything.
  const std::uint64_t token = ++loopToken_;
  int step = step_;
  for (;;) {
    const StepResult frame = StepProgress(step);
    if (token != loopToken_) return;  // stopped or replaced by a handler
    if (!frame.more || manual_ || stopping_) break;
    // A frame that took longer than delay_ skips the wait altogether.
    if (delay_ - frame.elapsedMs >= 0) {
      if (!WaitInline(FrameDeadline(frame), token)) return;
      if (manual_ || stopping_) break;
    }
    step = NextStep(frame, step);
  }
  // When Manual was switched on, the transition stays running for the caller to drive; a stop or a
  // natural end finishes it.
  if (stopping_ || !manual_) FinishTransition();
}

bool TCustomTransitionView::WaitInline(std::int64_t deadlineNs, std::uint64_t token) {
  const QPointer<TCustomTransitionView> self(this);
  // Events are processed even when no time is left, so input still arrives and handlers can stop
  // or replace the loop.
  QCoreApplication::processEvents();
  if (!self || token != loopToken_) return false;
  const std::int64_t remaining = deadlineNs - Now();
  if (remaining > 0 && !manual_ && !stopping_) {
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Rounded up to whole milliseconds, for example 2.3 ms remaining gives a 3 ms timer, so the
    // wait does not end before the deadline.
    timer.start(static_cast<int>((remaining + kNsPerMs - 1) / kNsPerMs));
    // Registered so that WakeInlineLoops can end the wait early. The entry is left alone when the
    // view has been destroyed during exec.
    inlineWaits_.push_back(&loop);
    loop.exec();
    if (!self) return false;
    std::erase(inlineWaits_, &loop);
  }
  return token == loopToken_;
}

void TCustomTransitionView::WakeInlineLoops() {
  // This only ends the nested event loops; each loop then sees a changed token and returns.
  for (QEventLoop* loop : inlineWaits_) loop->quit();
}

// Frames -------------------------------------------------------------------------------------

void TCustomTransitionView::SetProgress(int value) {
  value = std::clamp(value, 0, 100);
  if (!running_ || value == progress_) return;
  {
    std::lock_guard lock(frameLock_);
    progress_ = value;
    RenderFrame();
  }
  // Repainting comes before OnProgress and before queued handler calls, so handlers see the frame
  // already on screen.
  RepaintDisplayRect();
  NotifyProgress();
  RunHeldCalls();
}

void TCustomTransitionView::RenderFrame() {
  // Hook handlers run on the UI thread while the locks are held, so their deferred calls are
  // queued until afterwards.
  const HoldCalls hold(*this);
  // std::scoped_lock takes the three mutexes with deadlock avoidance, whatever order other code
  // uses.
  std::scoped_lock lock(frameLock_, screenLock_, oldLock_);
  FrameHooks hooks;
  hooks.beforeNewFrame = [this](const Bitmap& picture, Bitmap& screen) {
    NotifyBeforeNewFrame(picture, screen);
  };
  hooks.customDraw = [this](const Bitmap& picture, Bitmap& screen) {
    NotifyCustomDraw(picture, screen);
  };
  hooks.afterNewFrame = [this](const Bitmap& picture, Bitmap& screen) {
    NotifyAfterNewFrame(picture, screen);
  };
  ::RenderFrame(screenBitmap_, *oldBitmap_, *pictureBitmap_, style_, progress_, hooks);
}

void TCustomTransitionView::RepaintDisplayRect() {
  // On the UI thread, repaint synchronously. On this view's own worker, RepaintAndWait is used.
  // Any other thread only posts an update.
  if (QThread::currentThread() == thread()) {
    repaint(LogicalDisplayRect());
    return;
  }
  auto* worker = dynamic_cast<TAnimateThread*>(QThread::currentThread());
  if (worker != nullptr && worker->View == this) {
    worker->RepaintAndWait();
    return;
  }
  PostToUiThread([this] { update(LogicalDisplayRect()); });
}

// Ending -------------------------------------------------------------------------------------

bool TCustomTransitionView::EndWorker() {
  if (!worker_) return false;
  // With raiseFailure false, a worker failure is posted as a FrameFailureEvent instead of being
  // thrown from here.
  worker_->Terminate();
  worker_->wait();
  WorkerDone(false);
  return true;
}

void TCustomTransitionView::WorkerDone(bool raiseFailure) {
  // worker_ is emptied first, so a hand-back event that is already being dispatched finds no
  // worker and is ignored.
  std::unique_ptr<TAnimateThread> worker = std::move(worker_);
  worker->wait();
  // Its hand-back event and unanswered repaint requests are of no use any more.
  QCoreApplication::removePostedEvents(this, kWorkerDoneEvent);
  QCoreApplication::removePostedEvents(this, RepaintRequestEvent::kType);
  const std::exception_ptr failure = worker->Failure();
  // The thread object is destroyed before FinishTransition runs any handlers.
  worker.reset();
  // The worker may have ended before its last frame was repainted.
  update(LogicalDisplayRect());
  // A failed transition ends also when Manual was switched on meanwhile: no frame of it is
  // left to show.
  if (failure || stopping_ || !manual_) FinishTransition(failure != nullptr);
  if (!failure) return;
  if (raiseFailure) std::rethrow_exception(failure);
  // During destruction the failure is dropped.
  if (!destroying_) QCoreApplication::postEvent(this, new FrameFailureEvent(failure));
}

void TCustomTransitionView::StopTransition() {
  if (DeferToUiThread([this] { StopTransition(); })) return;
  if (!running_ || stopping_) return;
  stopping_ = true;
  const FlagReset reset{stopping_};
  // With Manual on there is no loop to end. When there is no worker, such as an inline loop,
  // finish here. Otherwise WorkerDone finishes, with stopping_ still set.
  if (manual_ || !EndWorker()) FinishTransition();
}

void TCustomTransitionView::FinishTransition(bool failed) {
  running_ = false;
  // Bumping the token ends any inline loop that is still running.
  ++loopToken_;
  WakeInlineLoops();
  FreeTransitionBitmaps();
  if (destroying_) return;
  // OnComplete fires only for a transition that was neither stopped nor failed; OnStop fires in
  // every case except during destruction.
  const bool completed = !stopping_ && !failed;
  // The stop is over once the transition is: a handler below may start the next one.
  stopping_ = false;
  if (completed) NotifyComplete();
  NotifyStop();
}

void TCustomTransitionView::FreeTransitionBitmaps() {
  // oldLock_ is taken because RenderFrame and DrawOldFromBackground use oldBitmap_ under it.
  std::lock_guard lock(oldLock_);
  oldBitmap_.reset();
  pictureBitmap_.reset();
}

void TCustomTransitionView::SetManual(bool value) {
  if (DeferToUiThread([this, value] { SetManual(value); })) return;
  if (value == manual_) return;
  manual_ = value;
  // An inline loop composes no more: the caller drives now, or the loop started below does.
  ++loopToken_;
  WakeInlineLoops();
  EndWorker();
  if (!running_) {
    // When idle, progress returns to the starting point for the current direction.
    progress_ = reverse_ ? 100 : 0;
  } else if (!manual_) {
    Animate();
  }
}

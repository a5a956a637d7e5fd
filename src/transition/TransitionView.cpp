/*
 * A QWidget that shows a picture, with an optional frame, over a background that is a plain colour
 * or an image (tiled, stretched or centred), and paints transition frames from screenBitmap_. All
 * drawing is in device pixels: displayRect_ and sourceRect_ are device coordinates, and
 * LogicalDisplayRect maps them back for repaint requests. The property setters store a value,
 * recompute displayRect_ through CalcPictureRect, and redraw the old frame when it came from the
 * background. A manual transition is re-rendered so the change shows at once. event() receives the
 * worker's posted events, and an event filter on the parent keeps the alignment in step with the
 * parent's size.
 */
#include "transition/TransitionView.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "effects/EffectTable.h"
#include "transition/AnimateThread.h"
#include "transition/BitmapImage.h"
#include "transition/DevicePixels.h"
#include "transition/PainterClip.h"
#include "transition/PictureRect.h"
#include "transition/TileGraphic.h"
#include "transition/TransitionEvents.h"

TCustomTransitionView::TCustomTransitionView(QWidget* owner) : QWidget(owner) {
  // Every pixel is painted here; nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  picture_.OnChange = [this] { PictureChanged(); };
  bgPicture_.OnChange = [this] { BgPictureChanged(); };
  // The filter on the parent lets its resizes reapply the alignment; event() moves the filter when
  // the parent changes.
  if (parentWidget() != nullptr) parentWidget()->installEventFilter(this);
  resize(100, 100);
}

TCustomTransitionView::~TCustomTransitionView() {
  StopForDestruction();
}

void TCustomTransitionView::StopForDestruction() {
  // Set before stopping, so FinishTransition skips the notifications and WorkerDone posts no
  // failure event.
  destroying_ = true;
  StopTransition();
}

// Property writers --------------------------------------------------------------------------

void TCustomTransitionView::SetBgMode(TBackgroundMode value) {
  if (value == bgMode_) return;
  bgMode_ = value;
  // Without a background graphic, DrawBackground ignores the mode, so nothing changes on screen.
  if (!bgPicture_.HasGraphic()) return;
  if (oldFromBackground_ && oldBitmap_) RenderOldFromBackground();
  update();
}

void TCustomTransitionView::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  update();
}

void TCustomTransitionView::SetFrameColor(TColor value) {
  if (value == frameColor_) return;
  frameColor_ = value;
  if (frameWidth_ != 0 && !screenBitmap_.IsEmpty()) update();
}

void TCustomTransitionView::SetFrameWidth(int value) {
  // A negative width counts as no frame.
  value = std::max(0, value);
  if (value == frameWidth_) return;
  frameWidth_ = value;
  if (autoSize_) AdjustSize();
  if (!screenBitmap_.IsEmpty()) {
    CalcPictureRect();
    update();
  }
}

void TCustomTransitionView::SetCenter(bool value) {
  if (value == center_) return;
  center_ = value;
  CalcPictureRect();
  if (!screenBitmap_.IsEmpty()) update();
}

void TCustomTransitionView::SetStretch(bool value) {
  if (value == stretch_) return;
  stretch_ = value;
  CalcPictureRect();
  if (!screenBitmap_.IsEmpty()) update();
}

void TCustomTransitionView::SetProportional(bool value) {
  if (value == proportional_) return;
  proportional_ = value;
  CalcPictureRect();
  if (!screenBitmap_.IsEmpty()) update();
}

void TCustomTransitionView::SetStyle(int value) {
  // Values outside 0..kMaxShowStyle, and the current style, are ignored without error.
  if (value < 0 || value > kMaxShowStyle || value == style_) return;
  {
    std::lock_guard lock(frameLock_);
    style_ = static_cast<TShowStyle>(value);
  }
  // A manual transition has no loop to compose frames, so the current progress is recomposed with
  // the new style here.
  if (running_ && manual_ && !stopping_) {
    RenderFrame();
    update(LogicalDisplayRect());
    RunHeldCalls();
  }
}

QString TCustomTransitionView::StyleName() const {
  return QString::fromStdString(::StyleName(style_));
}

void TCustomTransitionView::SetStyleName(const QString& value) {
  // Names StyleByName does not know are ignored.
  if (const auto style = StyleByName(value.toStdString())) SetStyle(*style);
}

void TCustomTransitionView::SetStep(int value) {
  // Values are clamped to 1..100, so 0 becomes 1 and 250 becomes 100.
  step_ = static_cast<std::uint16_t>(std::clamp(value, 1, 100));
}

void TCustomTransitionView::SetAlign(TAlign value) {
  if (value == align_) return;
  align_ = value;
  ApplyAlign();
}

void TCustomTransitionView::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  AdjustSize();
}

// Picture objects ----------------------------------------------------------------------------

void TCustomTransitionView::PictureChanged() {
  if (destroying_) return;
  if (picture_.HasGraphic()) AdjustSize();
  NotifyChange();
}

void TCustomTransitionView::BgPictureChanged() {
  if (bgMode_ == bmNone) return;
  if (oldFromBackground_ && oldBitmap_) RenderOldFromBackground();
  update();
}

// Size and placement -------------------------------------------------------------------------

bool TCustomTransitionView::CanAutoSize(int& newWidth, int& newHeight) {
  // With alClient the parent decides the size, so the current size is kept.
  if (!picture_.HasGraphic() || align_ == alClient) return true;
  // The control has no border of its own: its client area is all of it. The picture and the
  // frame count device pixels; a size beyond the largest int asks for the largest.
  const double ratio = devicePixelRatioF();
  const auto framed = [this, ratio](int side) {
    // For example, a 300-pixel side with frame 2 at ratio 1.5 gives 304 / 1.5 = 202.67, so 203
    // logical pixels. The slack keeps exact quotients from rounding up.
    const double logical = std::ceil((side + 2.0 * frameWidth_) / ratio - 1e-6);
    return static_cast<int>(std::min(logical, double{std::numeric_limits<int>::max()}));
  };
  // Top and bottom alignment take the width from the parent, and left and right alignment take the
  // height, so only the other side follows the picture.
  if (align_ != alTop && align_ != alBottom) newWidth = framed(picture_.Width());
  if (align_ != alLeft && align_ != alRight) newHeight = framed(picture_.Height());
  return true;
}

void TCustomTransitionView::AdjustSize() {
  if (!autoSize_) return;
  int w = width();
  int h = height();
  if (CanAutoSize(w, h)) resize(w, h);
  // Applied after resizing, so the aligned sides go back to the parent's size.
  ApplyAlign();
}

void TCustomTransitionView::ApplyAlign() {
  const QWidget* parent = parentWidget();
  if (parent == nullptr || align_ == alNone) return;
  const int pw = parent->width();
  const int ph = parent->height();
  switch (align_) {
    case alTop:
      setGeometry(0, 0, pw, height());
      break;
    case alBottom:
      // Keeps the current height and puts the bottom edge on the parent's bottom.
      setGeometry(0, ph - height(), pw, height());
      break;
    case alLeft:
      setGeometry(0, 0, width(), ph);
      break;
    case alRight:
      setGeometry(pw - width(), 0, width(), ph);
      break;
    case alClient:
      setGeometry(0, 0, pw, ph);
      break;
    case alNone:
      break;
  }
}

// Uses sourceRect_, which stays empty until a transition has prepared a picture and again after
// ClearScreen.
void TCustomTransitionView::CalcPictureRect() {
  displayRect_ = ComputePictureRect(DeviceSize(*this), frameWidth_, sourceRect_.size(), center_,
                                    stretch_, proportional_);
  if (oldFromBackground_ && oldBitmap_) RenderOldFromBackground();
}

QRect TCustomTransitionView::DeviceClientRect() const {
  return DeviceRect(rect(), devicePixelRatioF());
}

QRect TCustomTransitionView::LogicalDisplayRect() const {
  return LogicalRect(displayRect_, devicePixelRatioF());
}

void TCustomTransitionView::ClearScreen() {
  // Refused while a transition is running.
  if (running_ || screenBitmap_.IsEmpty()) return;
  {
    std::lock_guard lock(screenLock_);
    screenBitmap_ = Bitmap();
  }
  sourceRect_ = QRect();
  displayRect_ = QRect();
  update();
}

// Painting -----------------------------------------------------------------------------------

void TCustomTransitionView::paintEvent(QPaintEvent* event) {
  // Guards against re-entrant painting; the Clear object resets the flag on every exit path.
  if (painting_) return;
  painting_ = true;
  const struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{painting_};
  QPainter painter(this);
  // Everything is painted in device pixels, so that the bitmaps are drawn one to one.
  const qreal ratio = devicePixelRatioF();
  // The inverse scale lets every coordinate below be given in device pixels.
  if (ratio != 1.0) painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  const QRegion region = DeviceRegion(event->region(), ratio);
  // The common repaint during a transition: one copy of the screen buffer.
  if (!screenBitmap_.IsEmpty() && displayRect_.contains(region.boundingRect())) {
    std::lock_guard lock(screenLock_);
    painter.drawImage(displayRect_, WrapBitmap(std::as_const(screenBitmap_)), sourceRect_);
    return;
  }
  painter.setClipRegion(region);
  DrawPictureAndFrame(painter);
}

void TCustomTransitionView::DrawPictureAndFrame(QPainter& canvas) {
  const QRect client = DeviceClientRect();
  if (screenBitmap_.IsEmpty()) {
    DrawBackground(canvas, client);
    return;
  }
  if (IsVisible(canvas, displayRect_)) {
    std::lock_guard lock(screenLock_);
    canvas.drawImage(displayRect_, WrapBitmap(std::as_const(screenBitmap_)), sourceRect_);
  }
  QRect outer = displayRect_;
  if (frameWidth_ != 0) {
    outer = FrameRect(displayRect_, frameWidth_, client);
    if (IsVisible(canvas, outer)) {
      const QColor color = ToQColor(frameColor_);
      // The frame is painted as the bands of outer minus the picture, so the picture's own pixels
      // are not overdrawn.
      for (const QRect& band : QRegion(outer).subtracted(QRegion(displayRect_ & outer))) {
        canvas.fillRect(band, color);
      }
    }
  }
  canvas.save();
  // The background is drawn everywhere except the framed picture.
  ExcludeClipRect(canvas, outer);
  DrawBackground(canvas, client);
  canvas.restore();
}

void TCustomTransitionView::DrawBackground(QPainter& canvas, const QRect& rect) {
  if (!IsVisible(canvas, rect)) return;
  const QImage& graphic = bgPicture_.Graphic();
  // Without a graphic, every mode falls back to a plain colour fill.
  const TBackgroundMode mode = bgPicture_.HasGraphic() ? bgMode_ : bmNone;
  const QColor color = ToQColor(color_);
  switch (mode) {
    case bmNone:
      canvas.fillRect(rect, color);
      break;
    case bmTiled:
      TileGraphic(canvas, rect, graphic);
      break;
    case bmStretched:
      canvas.drawImage(rect, graphic);
      break;
    case bmCentered: {
      // Measured from the canvas origin: every caller passes the client rectangle.
      const QRect centred((rect.width() - graphic.width()) / 2,
                          (rect.height() - graphic.height()) / 2, graphic.width(),
                          graphic.height());
      canvas.drawImage(centred.topLeft(), graphic);
      canvas.save();
      // The colour fills only the parts of rect that the centred graphic leaves uncovered.
      ExcludeClipRect(canvas, centred);
      canvas.fillRect(rect, color);
      canvas.restore();
      break;
    }
  }
}

void TCustomTransitionView::RenderOldFromBackground() {
  DrawOldFromBackground();
  // The old bitmap feeds every composed frame, so a manual transition is recomposed at once.
  if (running_ && manual_ && !stopping_) {
    RenderFrame();
    RunHeldCalls();
  }
}

void TCustomTransitionView::DrawOldFromBackground() {
  // A null image results when displayRect_ is empty, and then the old bitmap is plain colour.
  QImage behind(displayRect_.size(), QImage::Format_RGB32);
  if (!behind.isNull()) {
    QPainter painter(&behind);
    // Shifted so the background, drawn in client coordinates, yields just the part behind the
    // picture.
    painter.translate(-displayRect_.topLeft());
    DrawBackground(painter, DeviceClientRect());
  }
  {
    std::lock_guard lock(oldLock_);
    QImage old = WrapBitmap(*oldBitmap_);
    QPainter painter(&old);
    if (behind.isNull()) {
      painter.fillRect(old.rect(), ToQColor(color_));
    } else {
      // Drawn into the whole old bitmap, so it is scaled when the display size differs from the
      // picture size, as with stretch.
      painter.drawImage(old.rect(), behind);
    }
  }
}

QImage TCustomTransitionView::ScreenImage() const {
  std::lock_guard lock(screenLock_);
  if (screenBitmap_.IsEmpty()) return QImage();
  // Copied so the returned image no longer shares screenBitmap_'s pixels once the lock is
  // released.
  return WrapBitmap(screenBitmap_).copy();
}

// Events -------------------------------------------------------------------------------------

bool TCustomTransitionView::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == kWorkerDoneEvent) {
    // When the worker was already ended elsewhere, the late event is ignored; otherwise a worker
    // failure is thrown from here.
    if (worker_) WorkerDone(true);
    return true;
  }
  if (type == FrameFailureEvent::kType)
    std::rethrow_exception(static_cast<FrameFailureEvent*>(event)->Failure);
  if (type == RepaintRequestEvent::kType) {
    if (worker_) {
      repaint(LogicalDisplayRect());
      // Painting synchronously first, then answering with the request's ticket.
      worker_->Painted(static_cast<RepaintRequestEvent*>(event)->Ticket);
    }
    return true;
  }
  if (type == QEvent::ParentAboutToChange && parentWidget() != nullptr) {
    // The filter is moved from the old parent to the new one, and the alignment is reapplied
    // there.
    parentWidget()->removeEventFilter(this);
  } else if (type == QEvent::ParentChange && parentWidget() != nullptr) {
    parentWidget()->installEventFilter(this);
    ApplyAlign();
  }
  return QWidget::event(event);
}

bool TCustomTransitionView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) ApplyAlign();
  return QWidget::eventFilter(watched, event);
}

void TCustomTransitionView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The display rectangle depends on the client size, so it is recomputed on every resize.
  CalcPictureRect();
  if (!screenBitmap_.IsEmpty()) update();
}

void TCustomTransitionView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomTransitionView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TCustomTransitionView::PostToUiThread(std::function<void()> fn) {
  // Queued, so fn runs later from the event loop of the view's thread.
  QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// Notifications ------------------------------------------------------------------------------

void TCustomTransitionView::NotifyChange() {
  if (OnChange) OnChange(this);
}
void TCustomTransitionView::NotifyProgress() {
  if (OnProgress) OnProgress(this);
}
void TCustomTransitionView::NotifyCustomDraw(const Bitmap& picture, Bitmap& screen) {
  if (OnCustomDraw) OnCustomDraw(this, picture, screen);
}
void TCustomTransitionView::NotifyBeforeNewFrame(const Bitmap& picture, Bitmap& screen) {
  if (OnBeforeNewFrame) OnBeforeNewFrame(this, picture, screen);
}
void TCustomTransitionView::NotifyAfterNewFrame(const Bitmap& picture, Bitmap& screen) {
  if (OnAfterNewFrame) OnAfterNewFrame(this, picture, screen);
}
void TCustomTransitionView::NotifyComplete() {
  if (OnComplete) OnComplete(this);
}
void TCustomTransitionView::NotifyStart(const Bitmap& picture, Bitmap& screen) {
  if (OnStart) OnStart(this, picture, screen);
}
void TCustomTransitionView::NotifyStop() {
  if (OnStop) OnStop(this);
}

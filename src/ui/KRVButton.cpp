/*
 * A button drawn only from pictures. Each setter stores a picture or flag and calls Draw, which
 * only schedules a repaint. event() picks the current picture kind after the toolkit has handled
 * each non-paint event: Disabled while the widget is disabled, otherwise Normal, MouseIn or
 * MouseDown from focus, hover and left-button changes. paintEvent then draws that kind's picture,
 * optionally keyed and captioned. The mouse handlers pass press, move and release on to the
 * callbacks, and fire OnClick for a completed left click.
 */
#include "ui/KRVButton.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

// Tracking is needed so that mouseMoveEvent, and with it OnMouseMove, also fires while no button
// is held.
TKRVButton::TKRVButton(QWidget* owner) : QWidget(owner) {
  setMouseTracking(true);
}

// Shared by the four picture setters; it repaints even when the target belongs to a state that is
// not shown, which costs one extra paint.
void TKRVButton::SetPicture(QImage& target, const QImage& picture) {
  target = picture;
  Draw();
}

void TKRVButton::SetPicOnMouseIn(const QImage& picture) {
  SetPicture(picOnMouseIn_, picture);
}
void TKRVButton::SetPicOnMouseDown(const QImage& picture) {
  SetPicture(picOnMouseDown_, picture);
}
void TKRVButton::SetPicDisabled(const QImage& picture) {
  SetPicture(picDisabled_, picture);
}
void TKRVButton::SetPicNormal(const QImage& picture) {
  SetPicture(picNormal_, picture);
}

void TKRVButton::SetAutoSize(bool value) {
  autoSize_ = value;
  Draw();
}

void TKRVButton::SetTransparent(bool value) {
  transparent_ = value;
  Draw();
}

// Enabling always returns to Normal; disabling picks Disabled only when a disabled picture is set,
// Normal otherwise. setEnabled comes last, so the EnabledChange that event() sees already has
// current_ chosen.
void TKRVButton::SetEnabled(bool value) {
  current_ = !value && !picDisabled_.isNull() ? TPictureKind::Disabled : TPictureKind::Normal;
  Draw();
  setEnabled(value);
}

// Normal and any value not listed fall through to picNormal_.
const QImage& TKRVButton::Picture(TPictureKind kind) const {
  switch (kind) {
    case TPictureKind::MouseIn:
      return picOnMouseIn_;
    case TPictureKind::MouseDown:
      return picOnMouseDown_;
    case TPictureKind::Disabled:
      return picDisabled_;
    case TPictureKind::Normal:
      break;
  }
  return picNormal_;
}

// An empty picture leaves current_ as it was: with no MouseIn picture, hovering keeps the Normal
// picture on screen.
void TKRVButton::ShowPicture(TPictureKind kind) {
  if (Picture(kind).isNull()) return;
  current_ = kind;
  Draw();
}

void TKRVButton::Draw() {
  update();
}

bool TKRVButton::event(QEvent* event) {
  // The base handler runs first, so isEnabled() below already reflects an EnabledChange carried by
  // this event.
  const bool result = QWidget::event(event);
  // Paint events take their picture in paintEvent; every other message is looked at after the
  // toolkit has handled it.
  if (event->type() == QEvent::Paint) return result;
  // While disabled, every non-paint event pins Disabled and skips the state switch below, so hover
  // and clicks change nothing.
  if (!isEnabled()) {
    if (current_ != TPictureKind::Disabled) {
      current_ = TPictureKind::Disabled;
      Draw();
    }
    return result;
  }
  // Only mouse events carry a button; for every other event left stays false.
  const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
  const bool left = mouse != nullptr && mouse->button() == Qt::LeftButton;
  switch (event->type()) {
    // Focus changes and leaving reset to Normal even while the left button is still held.
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Leave:
      ShowPicture(TPictureKind::Normal);
      break;
    case QEvent::MouseButtonRelease:
      if (left) ShowPicture(TPictureKind::Normal);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (left) ShowPicture(TPictureKind::MouseDown);
      break;
    case QEvent::Enter:
      ShowPicture(TPictureKind::MouseIn);
      break;
    case QEvent::EnabledChange:
      Draw();
      break;
    default:
      break;
  }
  return result;
}

void TKRVButton::paintEvent(QPaintEvent*) {
  // Repaints keep the state: what animates beneath the button repaints it with every frame.
  const QImage& picture = Picture(current_);
  if (picture.isNull()) return;
  // With AutoSize on, the widget takes the picture's size; with it off, the picture is stretched
  // over rect() below.
  if (autoSize_ && size() != picture.size()) resize(picture.size());
  QPainter painter(this);
  QPixmap pixmap = QPixmap::fromImage(picture);
  if (transparent_) {
    // The bottom-left pixel's colour is the transparent colour, as for any bitmap.
    const QColor key = picture.pixelColor(0, picture.height() - 1);
    // Every pixel equal to the key colour is masked out, so the parent shows through it.
    pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
  }
  painter.drawPixmap(rect(), pixmap);
  if (captionW_.isEmpty()) return;
  painter.setFont(font_);
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, captionW_);
}

void TKRVButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  if (OnMouseDown)
    OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint().x(),
                event->position().toPoint().y());
}

void TKRVButton::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove)
    OnMouseMove(this, event->modifiers(), event->position().toPoint().x(),
                event->position().toPoint().y());
}

void TKRVButton::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs a left press on this button and a release inside it: press, drag out and release
  // fires OnMouseUp but not OnClick. OnMouseUp always fires before OnClick.
  const bool click = event->button() == Qt::LeftButton && leftPressed_ &&
                     rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) leftPressed_ = false;
  if (OnMouseUp)
    OnMouseUp(this, event->button(), event->modifiers(), event->position().toPoint().x(),
              event->position().toPoint().y());
  if (click && OnClick) OnClick(this);
}

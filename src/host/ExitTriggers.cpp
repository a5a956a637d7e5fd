/*
 * Decides which input ends a full-screen show. InputOf turns a Qt event reaching a window into a
 * TInputEvent, and FilterInput maps it with the show's TExitSettings to Pass, Exit or Swallow.
 * StartCursorPosition seeds the optional start cursor that FilterInput reads and may fill on the
 * first mouse move. The caller keeps that start cursor between calls. ScreenSaveEventType supplies
 * the one event type both sides compare against.
 */
#include "host/ExitTriggers.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>

TFilterAction FilterInput(const TInputEvent& input, const TExitSettings& settings,
                          std::optional<QPoint>& startCursor) {
  // With no start position yet, this move only fixes it. This check also guarantees that the
  // MouseMove case below can dereference startCursor.
  if (input.kind == TInputKind::MouseMove && !startCursor) {
    startCursor = input.globalPosition;
    return TFilterAction::Pass;
  }
  switch (input.kind) {
    case TInputKind::ScreenSave:
      return TFilterAction::Exit;
    case TInputKind::LeftOrRightButtonDown:
      if (settings.exitOnClick) return TFilterAction::Exit;
      // A click that does not end the show is swallowed only when it lands on the Flash movie, so
      // the movie never sees it.
      return input.toFlashMovie ? TFilterAction::Swallow : TFilterAction::Pass;
    case TInputKind::KeyDown:
      if (settings.exitOnKey) return TFilterAction::Exit;
      // Esc alone ends the show only when the close button is enabled. Any other key passes.
      return settings.closeButton && input.key == Qt::Key_Escape ? TFilterAction::Exit
                                                                 : TFilterAction::Pass;
    case TInputKind::MouseMove: {
      const QPoint moved = input.globalPosition - *startCursor;
      // Strictly more than 2 pixels on either axis. From a start of (100,100), a move to (102,102)
      // passes, but (102,103) exits if exitOnMouseMove is set.
      const bool far = std::abs(moved.x()) > 2 || std::abs(moved.y()) > 2;
      return settings.exitOnMouseMove && far ? TFilterAction::Exit : TFilterAction::Pass;
    }
    case TInputKind::Other:
      break;
  }
  return TFilterAction::Pass;
}

namespace {

// A Wayland client learns where the pointer is only while it is inside one of its windows.
bool SeesPointerOnlyInside() {
  // Matches any platform name that begins with "wayland".
  return QGuiApplication::platformName().startsWith("wayland");
}

// Alt, F10 and any key pressed with Alt: the keys that work the window menu and the menu bar.
bool IsSystemKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Alt || key.key() == Qt::Key_F10 ||
         key.modifiers().testFlag(Qt::AltModifier);
}

}  // namespace

std::optional<QPoint> StartCursorPosition() {
  // An unknown start makes FilterInput take the first mouse move as the start.
  if (SeesPointerOnlyInside()) return std::nullopt;
  return QCursor::pos();
}

TInputEvent InputOf(const QObject* receiver, const QEvent* event) {
  TInputEvent input;
  // Checked before the window test, so the screen-save event counts whatever object receives it.
  if (event->type() == ScreenSaveEventType()) {
    input.kind = TInputKind::ScreenSave;
    return input;
  }
  // Events reaching non-window objects stay Other, so input is judged once, at the window.
  if (!receiver->isWindowType()) return input;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      // Other buttons leave the kind Other, and the filter ignores them.
      if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
        input.kind = TInputKind::LeftOrRightButtonDown;
      input.globalPosition = mouse->globalPosition().toPoint();
      break;
    }
    case QEvent::KeyPress: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (IsSystemKey(*key)) break;
      input.kind = TInputKind::KeyDown;
      input.key = key->key();
      break;
    }
    case QEvent::MouseMove:
      input.kind = TInputKind::MouseMove;
      input.globalPosition = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
      break;
    case QEvent::Enter:
      // Off Wayland the pointer's moves arrive as MouseMove, so an entry adds nothing.
      if (!SeesPointerOnlyInside()) break;
      input.kind = TInputKind::MouseMove;
      input.globalPosition = static_cast<const QEnterEvent*>(event)->globalPosition().toPoint();
      break;
    default:
      break;
  }
  return input;
}

QEvent::Type ScreenSaveEventType() {
  // The function-local static registers the type only once per process, even with concurrent first
  // calls.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

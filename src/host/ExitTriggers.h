#pragma once

#include <QEvent>
#include <QPoint>
#include <optional>

// What the message filter of a full-screen show does with one input event.
enum class TInputKind { Other, ScreenSave, LeftOrRightButtonDown, KeyDown, MouseMove };
enum class TFilterAction { Pass, Exit, Swallow };

struct TExitSettings {
  bool exitOnMouseMove = false;
  bool exitOnClick = false;
  bool exitOnKey = false;
  bool closeButton = false;
};

struct TInputEvent {
  TInputKind kind = TInputKind::Other;
  int key = 0;            // Qt key code of a key press
  QPoint globalPosition;  // cursor position of a mouse event, in screen coordinates
  bool toFlashMovie = false;
};

// The screen-saver command, and the show's choice of input that ends it: the left or right
// button, any key (or Esc alone with the close button), a cursor 3 or more pixels away from
// startCursor on either axis. Clicks on the Flash movie that do not end the show are swallowed.
// While startCursor is unknown, the position of the first mouse move becomes it, and that move
// ends nothing.
TFilterAction FilterInput(const TInputEvent& input, const TExitSettings& settings,
                          std::optional<QPoint>& startCursor);

// Where the cursor is as the show starts, the start of the mouse-move threshold. Unknown on
// Wayland, where a program learns the pointer's position only once it enters one of its windows.
std::optional<QPoint> StartCursorPosition();

// The input event as the filter sees it. Input counts only as it reaches a window of the
// process (before the window hands it on to a widget), so each arrives once. System keys (Alt,
// F10 and keys pressed with Alt) are no key presses here. On Wayland, where a window hears of
// the pointer only while it is inside, the pointer entering a window is the move that brought
// it there: a move between two show windows comes as an entry alone.
TInputEvent InputOf(const QObject* receiver, const QEvent* event);

// The event that stands for the system's screen-saver command.
QEvent::Type ScreenSaveEventType();

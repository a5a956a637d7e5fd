/*
 * These tests cover the exit triggers: FilterInput decides whether an input passes, is swallowed
 * or ends the show, given the exit settings and a start position it may fill in. InputOf turns Qt
 * events into TInputEvent values and counts clicks and keys only when they are delivered to a
 * QWindow. The table test runs each row from a known start and checks that the start is left
 * unchanged. The sequence test begins with no start and feeds its steps in order through one
 * shared start, so earlier steps decide how later moves are measured.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <vector>

#include "host/ExitTriggers.h"

namespace {

// kStart is the cursor position the table measures from; Move offsets are relative to it.
constexpr QPoint kStart(400, 300);

// The fields are kind, key, global position and whether the press lands on Flash; Move builds a
// position relative to kStart, MoveTo an absolute one.
TInputEvent Move(int dx, int dy) {
  return {TInputKind::MouseMove, 0, kStart + QPoint(dx, dy), false};
}
TInputEvent MoveTo(QPoint at) {
  return {TInputKind::MouseMove, 0, at, false};
}
TInputEvent Key(int key) {
  return {TInputKind::KeyDown, key, {}, false};
}
// Clicks are placed at kStart, so a click is never also a move away from the start.
TInputEvent Click(bool toFlash = false) {
  return {TInputKind::LeftOrRightButtonDown, 0, kStart, toFlash};
}

struct TriggerCase {
  const char* name;
  TInputEvent input;
  TExitSettings settings;  // exitOnMouseMove, exitOnClick, exitOnKey, closeButton
  TFilterAction expected;
};

TEST(ExitTriggers, Table) {
  const TExitSettings all{true, true, true, true};
  // Value-initialisation leaves every flag false.
  const TExitSettings none{};
  const TExitSettings moveOnly{true, false, false, false};
  const TExitSettings clickOnly{false, true, false, false};
  const TExitSettings keyOnly{false, false, true, false};
  const TExitSettings closeButtonOnly{false, false, false, true};
  // A move ends the show only once one axis differs by 3 px or more, so (2,2) stays while (-3,1)
  // ends. A Flash click with ExitOnClick off is swallowed instead of passed. Esc ends the show
  // with either ExitOnKey or the close button, and the screen-saver command ends it with every
  // flag off.
  const std::vector<TriggerCase> cases{
      {"2 px on both axes keeps", Move(2, 2), moveOnly, TFilterAction::Pass},
      {"-2 px on both axes keeps", Move(-2, -2), moveOnly, TFilterAction::Pass},
      {"3 px right ends", Move(3, 0), moveOnly, TFilterAction::Exit},
      {"3 px up ends", Move(0, -3), moveOnly, TFilterAction::Exit},
      {"3 px left, 1 down ends", Move(-3, 1), moveOnly, TFilterAction::Exit},
      {"far move without the flag keeps", Move(300, 300), clickOnly, TFilterAction::Pass},
      {"click ends", Click(), clickOnly, TFilterAction::Exit},
      {"click on Flash with ExitOnClick ends", Click(true), clickOnly, TFilterAction::Exit},
      {"click without the flag passes", Click(), moveOnly, TFilterAction::Pass},
      {"click on Flash without the flag is swallowed", Click(true), none, TFilterAction::Swallow},
      {"key ends", Key(Qt::Key_A), keyOnly, TFilterAction::Exit},
      {"Esc ends with ExitOnKey", Key(Qt::Key_Escape), keyOnly, TFilterAction::Exit},
      {"Esc ends with the close button", Key(Qt::Key_Escape), closeButtonOnly, TFilterAction::Exit},
      {"other key with the close button passes", Key(Qt::Key_A), closeButtonOnly,
       TFilterAction::Pass},
      {"Esc without either flag passes", Key(Qt::Key_Escape), moveOnly, TFilterAction::Pass},
      {"screen-saver command ends with every flag off",
       {TInputKind::ScreenSave, 0, {}, false},
       none,
       TFilterAction::Exit},
      {"anything else passes",
       {TInputKind::Other, 0, kStart + QPoint(50, 50), false},
       all,
       TFilterAction::Pass},
  };
  for (const TriggerCase& c : cases) {
    // Every row gets a fresh known start, so no row can inherit a position moved by an earlier
    // one.
    std::optional<QPoint> start = kStart;
    EXPECT_EQ(FilterInput(c.input, c.settings, start), c.expected) << c.name;
    // No row changes a known start, not even the rows that end the show.
    EXPECT_EQ(start, kStart) << c.name;
  }
}

// Where the start is unknown, the threshold counts from the first move's position, and keeps
// counting from there; other input leaves the start unknown.
TEST(ExitTriggers, AnUnknownStartIsTheFirstPositionSeen) {
  const TExitSettings moveAndClick{true, true, false, false};
  const TExitSettings moveAndKey{true, false, true, false};
  struct Step {
    TInputEvent input;
    TFilterAction expected;
  };
  struct SequenceCase {
    const char* name;
    TExitSettings settings;
    std::vector<Step> steps;
  };
  // first lies far from both kStart and the origin, so a move there could only pass by becoming
  // the start.
  const QPoint first(700, 500);
  // In the first case, step one sets the start to (700,500); (702,498) and (698,502) stay within 2
  // px, and (700,503) is 3 px down and ends the show. In the other two cases a key, the
  // screen-saver command or a click at (0,0) ends the show without setting the start, so the later
  // move to first becomes the start and passes, instead of counting 700 px from the origin.
  const std::vector<SequenceCase> cases{
      {"a first move far from the origin keeps, 3 px from it ends",
       moveAndClick,
       {{MoveTo(first), TFilterAction::Pass},
        {MoveTo(first + QPoint(2, -2)), TFilterAction::Pass},
        {MoveTo(first + QPoint(-2, 2)), TFilterAction::Pass},
        {MoveTo(first + QPoint(0, 3)), TFilterAction::Exit}}},
      {"keys and the screen-saver command do not set it",
       moveAndKey,
       {{Key(Qt::Key_A), TFilterAction::Exit},
        {{TInputKind::ScreenSave, 0, {}, false}, TFilterAction::Exit},
        {MoveTo(first), TFilterAction::Pass}}},
      {"a click at the origin ends without setting it",
       moveAndClick,
       {{{TInputKind::LeftOrRightButtonDown, 0, {}, false}, TFilterAction::Exit},
        {MoveTo(first), TFilterAction::Pass}}},
  };
  for (const SequenceCase& c : cases) {
    // The start begins empty and is shared by all steps of one case.
    std::optional<QPoint> start;
    for (std::size_t i = 0; i < c.steps.size(); ++i)
      EXPECT_EQ(FilterInput(c.steps[i].input, c.settings, start), c.steps[i].expected)
          << c.name << ", step " << i;
  }
}

TEST(ExitTriggers, InputCountsOnlyAsItReachesAWindow) {
  QWindow window;
  QWidget widget;
  const QPointF at(10, 10);
  const QPointF global(110, 210);
  // Each mouse event has local position (10,10) and global position (110,210), so the checks below
  // can tell which one InputOf reports.
  QMouseEvent left(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent right(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, {});
  QMouseEvent middle(QEvent::MouseButtonPress, at, global, Qt::MiddleButton, Qt::MiddleButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
  QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, {}, {});
  QEnterEvent enter(at, at, global);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, {});
  QKeyEvent keyRelease(QEvent::KeyRelease, Qt::Key_Escape, {});
  QEvent screenSave(ScreenSaveEventType());

  // Left and right presses map to the same kind, while middle presses, button releases and key
  // releases are Other.
  EXPECT_EQ(InputOf(&window, &left).kind, TInputKind::LeftOrRightButtonDown);
  EXPECT_EQ(InputOf(&window, &right).kind, TInputKind::LeftOrRightButtonDown);
  EXPECT_EQ(InputOf(&window, &middle).kind, TInputKind::Other);
  EXPECT_EQ(InputOf(&window, &release).kind, TInputKind::Other);
  EXPECT_EQ(InputOf(&window, &keyRelease).kind, TInputKind::Other);
  const TInputEvent moved = InputOf(&window, &move);
  EXPECT_EQ(moved.kind, TInputKind::MouseMove);
  // The move carries the global position, not the local (10,10).
  EXPECT_EQ(moved.globalPosition, QPoint(110, 210));
  // On X11 the window reads the cursor when the show starts, and an entry is no move.
  EXPECT_EQ(InputOf(&window, &enter).kind, TInputKind::Other);
  const TInputEvent key = InputOf(&window, &press);
  EXPECT_EQ(key.kind, TInputKind::KeyDown);
  EXPECT_EQ(key.key, Qt::Key_Escape);
  // The same input handed on to a widget is not counted again.
  EXPECT_EQ(InputOf(&widget, &left).kind, TInputKind::Other);
  EXPECT_EQ(InputOf(&widget, &press).kind, TInputKind::Other);
  EXPECT_EQ(InputOf(&widget, &screenSave).kind, TInputKind::ScreenSave);
}

}  // namespace

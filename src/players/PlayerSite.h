#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

class QWidget;
class TSaverBase;
class TTempFiles;
class TTransitionView;

// The step trace of the routine that runs: the error report prints its function and step.
// Both refer to the show window's own fields.
struct TStepTrace {
  std::string& Function;
  std::string& Line;
  // The routine has ended.
  void Done() {
    Line = "000";
    Function.clear();
  }
};

// What a player sees of the show window that owns it: the show, the item to play, the step
// trace, the completion and error signals, the log and the surfaces it draws into. Players know
// the window only through this interface.
class TPlayerSite {
 public:
  // The show being played; null once the show has ended.
  virtual const TSaverBase* Show() const = 0;
  // The index of the item to play.
  virtual int ItemIndex() const = 0;
  // The index of the item that follows it where that is known already, for loading it ahead;
  // -1 otherwise.
  virtual int NextItemIndex() const = 0;
  virtual TStepTrace Trace() = 0;

  // The item is done: the next one follows after the item timer's interval. Safe from any
  // thread.
  virtual void ItemDone() = 0;
  // The item timer's interval in milliseconds, from the next time it starts; intervals beyond
  // what the timer can count are cut to its longest.
  virtual void SetItemInterval(std::int64_t milliseconds) = 0;
  // The effect style the item is shown with, for the log.
  virtual void SetItemStyle(int style) = 0;
  // Reports a player's own error with the current step trace.
  virtual void ReportPlayerError(const std::exception& error) = 0;
  // One line of the diagnostic log.
  virtual void Log(std::string_view event) const = 0;
  // The window's temporary files: prepared pictures and silent copies.
  virtual TTempFiles& TempFiles() = 0;

  // The show window's client area: the parent of every player's component, and the receiver of
  // the media device's notifications.
  virtual QWidget& Surface() = 0;
  virtual TTransitionView& TransitionView() = 0;
  virtual QWidget& VideoPanel() = 0;
  virtual QWidget& CloseButton() = 0;

  // A preview plays no music and shows no shutdown countdown.
  virtual bool IsPreview() const = 0;
  // False when another process of the same user plays the show's music.
  virtual bool PlaysMusic() const = 0;

 protected:
  ~TPlayerSite() = default;
};

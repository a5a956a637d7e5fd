#pragma once

#include <cstdint>

#include "players/ItemPlayer.h"

class QObject;
class QTimer;
class TFlashControl;
class TPlayerSite;
class TSaverBase;

// The Flash player: plays each movie in the Flash control (silent copies where the show mutes
// Flash) and watches its frame until the last one.
class TFlashPlayer : public TItemPlayer {
 public:
  explicit TFlashPlayer(TPlayerSite& site);
  ~TFlashPlayer() override;

  void CreateControl() override;
  void Play() override;  // PlayFlash
  void Stop() override;
  // The frame watch: the item is done once the movie reaches its last frame. Near the end, the
  // next movie loads ahead.
  void timeFlashTimer();
  void DestroyControl();
  // True when receiver is the Flash control or one of its windows.
  bool OwnsReceiver(const QObject* receiver) const;

  TFlashControl* FlashMovie = nullptr;  // only in a show whose first item is a movie
  QTimer* timeFlash = nullptr;
  std::int32_t FlashFrameCount = 0;

 private:
  // Loads the movie that comes next ahead, where it is known and a Flash movie.
  void PrepareNextMovie(const TSaverBase& saver);

  TPlayerSite& site_;
  bool nextPrepared_ = false;  // the next movie has been handed to the control
};

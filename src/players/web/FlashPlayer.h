#pragma once

#include <cstdint>

#include "players/ItemPlayer.h"

class QObject;
class QTimer;
class TFlashControl;
class TPlayerSite;

// The Flash player: plays each movie in the Flash control (silent copies where the show mutes
// Flash) and watches its frame until the last one.
class TFlashPlayer : public TItemPlayer {
 public:
  explicit TFlashPlayer(TPlayerSite& site);
  ~TFlashPlayer() override;

  void CreateControl() override;
  void Play() override;  // PlayFlash
  void Stop() override;
  // The frame watch: the item is done once the movie reaches its last frame.
  void timeFlashTimer();
  void DestroyControl();
  // True when receiver is the Flash control or one of its windows.
  bool OwnsReceiver(const QObject* receiver) const;

  TFlashControl* FlashMovie = nullptr;  // only in a show whose first item is a movie
  QTimer* timeFlash = nullptr;
  std::int32_t FlashFrameCount = 0;

 private:
  TPlayerSite& site_;
};

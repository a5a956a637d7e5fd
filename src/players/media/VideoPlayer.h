#pragma once

#include "players/ItemPlayer.h"

class QObject;
class TMediaPlayer;
class TPlayerSite;

// The video player: plays each video in the media-player component, laid out in the video
// panel by the show's fit mode; the item is done when the video has played to its end.
class TVideoPlayer : public TItemPlayer {
 public:
  explicit TVideoPlayer(TPlayerSite& site) : site_(site) {}

  void CreateControl() override;
  void Play() override;  // PlayVideo
  void Stop() override;
  // The media player's notification: the end of the video.
  void mdpNotify(QObject* sender);

  TMediaPlayer* mdp = nullptr;  // only in a show whose first item is a video
  bool VideoPlaying = false;

 private:
  TPlayerSite& site_;
};

#pragma once

#include "players/ItemPlayer.h"
#include "players/picture/PicManager.h"

class QObject;
class TPlayerSite;

// The picture player: prepares each picture for the window's size and shows it through the
// transition view with an effect drawn from the show's effect groups.
class TPicturePlayer : public TItemPlayer {
 public:
  explicit TPicturePlayer(TPlayerSite& site);
  ~TPicturePlayer() override;

  void Play() override;  // PlayPicture
  void Stop() override;
  // Runs on the view's worker thread: the item is done when the transition reaches 100.
  void TransitionView1Progress(QObject* sender);

  // Pictures are prepared among the site's temporary files at the size its surface has now, in
  // the device pixels of its screen.
  void OpenWorkFolder();

 private:
  TPlayerSite& site_;
  TPicManager PicManager;
};

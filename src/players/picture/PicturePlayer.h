#pragma once

#include <memory>
#include <string>
#include <vector>

#include "players/ItemPlayer.h"

class QObject;
class TPicManager;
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

  // Prepared pictures go into folder (or the fallback the manager chooses), at the size of the
  // site's surface.
  void OpenWorkFolder(const std::string& folder);
  // The prepared pictures made so far; deleted by DeleteFiles.
  std::vector<std::string> Files() const;
  void DeleteFiles();

 private:
  TPlayerSite& site_;
  std::unique_ptr<TPicManager> PicManager;
};

#pragma once

#include <cstdint>
#include <string>

class MciNotifyEvent;
class TPlayerSite;

// The background music: the show's music files played one after another (or at random) on the
// media device under the alias "mid". Each track chains to the next through the device's
// notification, which the site's surface receives.
class TMusicPlayer {
 public:
  explicit TMusicPlayer(TPlayerSite& site) : site_(site) {}

  // Sends one command to the media device and returns its reply.
  std::string SndMciStr(const std::string& command);
  void PlayMusic();
  void MciNotify(const MciNotifyEvent& message);
  // Stops and closes the track playing; a preview plays none.
  void Stop();

  std::int32_t CurrentMusic = 0;

 private:
  TPlayerSite& site_;
};

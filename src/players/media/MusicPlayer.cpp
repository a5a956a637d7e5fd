/*
 * Plays the show's background music by sending text commands to the media device, one file at a
 * time under the alias "mid". PlayMusic picks the next index, either by stepping forward and
 * wrapping or by a random draw, then opens and plays that file with notification requested.
 * MciNotify handles the device's notice: it stops and closes the track and calls PlayMusic again,
 * so each track chains to the next. CurrentMusic carries the position from one call to the next.
 * Stop only closes the device.
 */
#include "players/media/MusicPlayer.h"

#include <QWidget>

#include "platform/Files.h"
#include "platform/Mci.h"
#include "platform/Random.h"
#include "players/PlayerSite.h"
#include "showdata/SaverBase.h"

// The reply comes back as text, and MciNotify compares it with mode words such as "stopped".
std::string TMusicPlayer::SndMciStr(const std::string& command) {
  TStepTrace trace = site_.Trace();
  trace.Function = "SndMciStr";
  trace.Line = "1";
  // The result code is of no interest: a command that fails only fails itself.
  const MciResult result = MciSendString(command, &site_.Surface());
  trace.Line = "2";
  trace.Done();
  return result.reply;
}

void TMusicPlayer::PlayMusic() {
  TStepTrace trace = site_.Trace();
  trace.Function = "PlayMusic";
  trace.Line = "1";
  if (site_.IsPreview() || !site_.PlaysMusic()) return;
  trace.Line = "2";
  // Once the show has ended there is no music list left to play from.
  const TSaverBase* saver = site_.Show();
  if (!saver || saver->MusicCount() <= 0) return;
  trace.Line = "3";
  if (saver->RandomMusic()) {
    trace.Line = "10";
    Randomize();
    trace.Line = "11";
    CurrentMusic = Random(saver->MusicCount());
    trace.Line = "12";
    const std::string path = saver->MusicPath(CurrentMusic);
    // A missing file plays nothing and sends no "notify" play, so no notice arrives from this
    // track.
    if (IsRegularFile(path)) {
      trace.Line = "13";
      SndMciStr("Open " + path + " alias mid");
      trace.Line = "14";
      SndMciStr("Play mid notify");
      trace.Line = "15";
    }
  } else {
    trace.Line = "4";
    CurrentMusic = CurrentMusic + 1;
    trace.Line = "5";
    // Wraps past the last index: with 3 files and CurrentMusic 2, the step gives 3, which is above
    // 2, so it becomes 0.
    if (CurrentMusic > saver->MusicCount() - 1) CurrentMusic = 0;
    trace.Line = "6";
    const std::string path = saver->MusicPath(CurrentMusic);
    if (IsRegularFile(path)) {
      trace.Line = "7";
      SndMciStr("Open " + path + " alias mid");
      trace.Line = "8";
      SndMciStr("Play mid notify");
    } else {
      trace.Line = "9";
    }
  }
  trace.Done();
}

void TMusicPlayer::MciNotify(const MciNotifyEvent& message) {
  TStepTrace trace = site_.Trace();
  trace.Function = "MciNotify";
  trace.Line = "1";
  if (!site_.IsPreview()) {
    // Only a device that has stopped, or still plays, moves on to the next track.
    const bool stoppedOrPlaying =
        SndMciStr("Status mid mode") == "stopped" || SndMciStr("Status mid mode") == "playing";
    // An aborted notice does not restart the chain.
    if (stoppedOrPlaying && message.NotifyCode() != MciNotifyEvent::Aborted) {
      trace.Line = "2";
      SndMciStr("stop mid");
      trace.Line = "3";
      SndMciStr("close mid");
      trace.Line = "4";
      PlayMusic();
    }
  }
  trace.Done();
}

void TMusicPlayer::Stop() {
  // A preview never opened the device, so there is nothing to close.
  if (site_.IsPreview()) return;
  SndMciStr("stop mid");
  SndMciStr("close mid");
}

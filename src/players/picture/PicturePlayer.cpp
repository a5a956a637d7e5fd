/*
 * Plays one picture item through the site's transition view. Play picks an effect style, fits the
 * view to the site's surface and colours it, sets the item interval, loads the prepared picture
 * file and starts the transition, recording each step in the trace as it goes. The progress
 * handler ends the item when progress reaches 100, and Stop halts and hides the view.
 * OpenWorkFolder gives the picture manager the surface's size in device pixels as its client
 * rectangle.
 */
#include "players/picture/PicturePlayer.h"

#include <QWidget>

#include "platform/Random.h"
#include "players/PlayerSite.h"
#include "players/picture/EffectGroups.h"
#include "showdata/SaverBase.h"
#include "transition/DevicePixels.h"
#include "transition/TransitionView.h"

TPicturePlayer::TPicturePlayer(TPlayerSite& site) : site_(site) {}

TPicturePlayer::~TPicturePlayer() = default;

void TPicturePlayer::Play() {
  const TSaverBase& saver = *site_.Show();
  TTransitionView& view = site_.TransitionView();
  TStepTrace trace = site_.Trace();
  trace.Function = "PlayPicture";
  trace.Line = "1";
  Randomize();
  // The callback lets the effect choice record its own steps in the trace before step 9.
  const int style = PickEffectStyle(saver, [&trace](const char* step) { trace.Line = step; });
  trace.Line = "9";
  view.SetAlign(alClient);
  trace.Line = "10";
  view.setGeometry(site_.Surface().rect());
  trace.Line = "11";
  view.SetColor(saver.BackColor());
  trace.Line = "12";
  view.show();
  trace.Line = "13";
  // The seconds are widened to 64 bits before multiplying, so 3,000,000 seconds gives
  // 3,000,000,000 milliseconds without overflowing an int.
  site_.SetItemInterval(std::int64_t{saver.ShowSeconds()} * 1000);
  trace.Line = "14";
  // A transition left running from the previous item is stopped before the style and picture
  // change under it.
  if (view.Running()) view.StopTransition();
  trace.Line = "15";
  view.SetStyle(style);
  site_.SetItemStyle(style);
  trace.Line = "16";
  const std::string name = PicManager.GetFile(site_.TempFiles(), saver, site_.ItemIndex());
  trace.Line = "17";
  view.Picture().LoadFromFile(QString::fromStdString(name));
  trace.Line = "18";
  view.StartTransition();
  trace.Done();
  site_.CloseButton().show();
}

void TPicturePlayer::Stop() {
  site_.TransitionView().StopTransition();
  site_.TransitionView().hide();
}

void TPicturePlayer::TransitionView1Progress(QObject* /*sender*/) {
  const int progress = site_.TransitionView().Progress();
  site_.Log("transition-frame progress=" + std::to_string(progress));
  // Only a progress of exactly 100 ends the item; lower values are just logged.
  if (progress == 100) site_.ItemDone();
}

void TPicturePlayer::OpenWorkFolder() {
  const QSize area = DeviceSize(site_.Surface());
  PicManager.SetClientRect(Rect{0, 0, area.width(), area.height()});
}

#include "players/web/FlashPlayer.h"

#include <QTimer>

#include "platform/Errors.h"
#include "players/PlayerSite.h"
#include "players/swf/FlashManager.h"
#include "players/swf/FlashSettings.h"
#include "players/web/FlashControl.h"
#include "showdata/SaverBase.h"

TFlashPlayer::TFlashPlayer(TPlayerSite& site)
    : timeFlash(new QTimer(&site.Surface())), site_(site) {
  timeFlash->setObjectName("timeFlash");
  timeFlash->setInterval(80);
  QObject::connect(timeFlash, &QTimer::timeout, timeFlash, [this] { timeFlashTimer(); });
}

TFlashPlayer::~TFlashPlayer() = default;

void TFlashPlayer::CreateControl() {
  FlashMovie = new TFlashControl(&site_.Surface());
}

void TFlashPlayer::Play() {
  const TSaverBase& saver = *site_.Show();
  TStepTrace trace = site_.Trace();
  trace.Function = "PlayFlash";
  trace.Line = "1";
  site_.SetItemInterval(40);
  // Only a show whose first item is a Flash movie has the control.
  if (!FlashMovie) throw EControlError("This show has no Flash control");
  trace.Line = "2";
  FlashMovie->Stop();
  trace.Line = "3";
  FlashMovie->show();
  trace.Line = "4";
  FlashMovie->AlignToParent();
  trace.Line = "5";
  const std::int32_t color = FlashBackgroundColor(saver.BackColor());
  trace.Line = "6";
  FlashMovie->SetBackgroundColor(color);
  trace.Line = "7";
  if (const auto mode = FlashScaleMode(saver.FitMode())) FlashMovie->SetScaleMode(*mode);
  trace.Line = "8";
  // A movie that could not be made silent plays from its own file, muted.
  FlashMovie->SetMuted(saver.MuteFlash());
  FlashMovie->SetMovie(TFlashManager(site_.TempFiles()).GetFile(saver, site_.ItemIndex()));
  // The show may have ended while the movie loaded.
  if (!FlashMovie) return trace.Done();
  trace.Line = "9";
  FlashMovie->setFocus();
  trace.Line = "10";
  FlashFrameCount = FlashMovie->TotalFrames();
  trace.Line = "11";
  FlashMovie->Play();
  trace.Line = "12";
  timeFlash->start();
  trace.Done();
}

void TFlashPlayer::Stop() {
  if (!FlashMovie) return;
  FlashMovie->Stop();
  FlashMovie->StopPlay();
  FlashMovie->hide();
}

void TFlashPlayer::timeFlashTimer() {
  if (!FlashMovie) return;
  if (FlashMovie->FrameNum() >= FlashFrameCount - 1) {
    site_.ItemDone();
    timeFlash->stop();
  }
}

void TFlashPlayer::DestroyControl() {
  if (!FlashMovie) return;
  // Deleted once control is back in the event loop: the show can end while the control waits
  // for a movie inside one of its own calls.
  FlashMovie->hide();
  FlashMovie->deleteLater();
  FlashMovie = nullptr;
}

bool TFlashPlayer::OwnsReceiver(const QObject* receiver) const {
  return FlashMovie && FlashMovie->OwnsReceiver(receiver);
}

// The sequencer of the show window: PlayRes, Timer1Timer and StopAny.
#include <QTimer>

#include "host/ItemOrder.h"
#include "host/ShowSaver.h"
#include "platform/Random.h"
#include "players/media/MusicPlayer.h"
#include "players/media/VideoPlayer.h"
#include "players/picture/PicturePlayer.h"
#include "players/web/FlashPlayer.h"
#include "players/web/WebsitePlayer.h"
#include "ui/ShutdownComputer.h"

void TfrmShowSaver::PlayRes() {
  TraceFunction = "PlayRes";
  TraceLine = "1";
  if (!Saver) return;
  TraceLine = "2";
  if (ShutdownDue()) {
    ExitSaver("shutdown");
    ShutdownWindows();
    return;
  }
  TraceLine = "3";
  if (!Saver) return;
  TraceLine = "4";
  Timer1->stop();
  SetItemInterval(std::int64_t{Saver->ShowSeconds()} * 1000);
  TraceLine = "5";
  // A show without items shows its colour and plays its music: there is nothing to pick.
  if (Saver->ItemCount() <= 0) return;
  if (Saver->RandomOrder()) {
    Randomize();
    CurrentItem = NextItemAtRandom(Random(Saver->ItemCount()), PrevRandom, Saver->ItemCount());
  } else {
    CurrentItem = NextItemInOrder(CurrentItem, Saver->ItemCount());
  }
  TraceLine = "6";
  ItemStyle = -1;
  const std::uint8_t kind = Saver->ItemKind(CurrentItem);
  const std::vector<std::string> knownFiles = TemporaryFiles();
  switch (kind) {
    // The players add their kinds here: ikPicture PlayPicture, ikFlash PlayFlash,
    // ikVideo PlayVideo, ikWebsite PlayWebsite. Any other kind plays nothing.
    case ikFlash:
      PlayFlash();
      break;
    case ikWebsite:
      PlayWebsite();
      break;
    case ikPicture:
      PlayPicture();
      break;
    case ikVideo:
      PlayVideo();
      break;
    default:
      break;
  }
  LogMadeFiles(knownFiles);
  Log("item-start index=" + std::to_string(CurrentItem) + " kind=" + std::to_string(kind) +
      " style=" + std::to_string(ItemStyle));
  TraceLine = "7";
  TraceLine = "000";
  TraceFunction.clear();
}

void TfrmShowSaver::Timer1Timer() {
  PlayRes();
}

void TfrmShowSaver::StopAny() {
  TraceFunction = "StopAny";
  TraceLine = "1";
  FlashPlayer->Stop();
  TraceLine = "2";
  PicturePlayer->Stop();
  TraceLine = "3";
  WebsitePlayer->Stop();
  TraceLine = "4";
  VideoPlayer->Stop();
  TraceLine = "5";
  if (!endedAlone_) MusicPlayer->Stop();
  TraceLine = "6";
  TraceLine = "000";
  TraceFunction.clear();
}

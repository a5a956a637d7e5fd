/*
 * Decides whether the idle shutdown is due, and if so halts the show's timers and asks the user
 * through a modal countdown. PlayRes calls ShutdownDue before each item and shuts the computer
 * down when it returns true.
 */
#include "host/IdleShutdown.h"

#include <QTimer>

#include "host/ShowSaver.h"
#include "platform/CursorCount.h"
#include "platform/TickCount.h"
#include "players/web/FlashPlayer.h"
#include "ui/ShutdownComputer.h"

bool IdleShutdownDue(bool isPreview, bool enabled, std::uint16_t minutes, std::uint32_t startTick,
                     std::uint32_t now) {
  if (isPreview || !enabled) return false;
  // Unsigned subtraction stays right across a tick-counter wrap. With startTick 0xFFFFFF00 and now
  // 0x100, elapsed is 0x200.
  const std::uint32_t elapsed = now - startTick;
  // Strictly longer than the limit: with 5 minutes, 300000 ms elapsed is not yet due. Even 65535
  // minutes (3932100000 ms) fits in 32 bits.
  return std::uint32_t{minutes} * 60000u < elapsed;
}

bool TfrmShowSaver::ShutdownDue() {
  if (!IdleShutdownDue(IsPreview, Saver->ShutdownEnabled(), Saver->ShutdownMinutes(), StartTick,
                       GetTickCount()))
    return false;
  Timer1->stop();
  FlashPlayer->timeFlash->stop();
  ShowCursor(true);
  Log("shutdown-countdown");
  auto* countdown = new TfrmShutDown(this);
  if (IsHosted) {
    // The host program's window covers every top-level window: count down inside the show.
    countdown->setWindowFlags(Qt::Widget);
    countdown->move(rect().center() - countdown->rect().center());
  }
  // Blocks in a modal loop. Only an OK answer makes the shutdown go ahead.
  return countdown->exec() == TfrmShutDown::mrOK;
}

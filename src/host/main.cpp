#include "host/StartModes.h"
#include "platform/AllocatorArenas.h"
#include "platform/ScreenSaveSignals.h"
#include "players/TempFiles.h"

int main(int argc, char** argv) {
  KeepAllocatorArenasFew();
  // A show that cannot end in time on the screen-saver command still takes its files along.
  SetScreenSaveDeadlineAction(&DeleteEveryTempFile);
  return RunShowSaver(argc, argv);
}

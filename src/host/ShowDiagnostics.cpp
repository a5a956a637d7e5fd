// Diagnostic log entries for the temporary files and the music, taken from the window's list of
// temporary files and the music device's state, so that the players need not know about the log.
#include <algorithm>
#include <filesystem>

#include "host/ShowSaver.h"
#include "platform/Mci.h"
#include "players/media/MusicPlayer.h"
#include "players/TempFiles.h"

std::vector<std::string> TfrmShowSaver::TemporaryFiles() const {
  return TempFiles ? TempFiles->Files() : std::vector<std::string>{};
}

void TfrmShowSaver::LogMadeFiles(const std::vector<std::string>& known) const {
  for (const std::string& file : TemporaryFiles())
    if (std::find(known.begin(), known.end(), file) == known.end()) Log("tempfile-made " + file);
}

void TfrmShowSaver::LogDeletedFiles(const std::vector<std::string>& made) const {
  for (const std::string& file : made) {
    std::error_code error;
    Log((std::filesystem::exists(file, error) ? "tempfile-kept " : "tempfile-deleted ") + file);
  }
}

void TfrmShowSaver::LogMusicStarted() {
  const std::int32_t current = MusicPlayer->CurrentMusic;
  if (IsPreview || !Saver || current < 0 || current >= Saver->MusicCount()) return;
  // Asked without a command, so that the device receives only the show's own commands.
  if (MciMode("mid") != "playing") return;
  Log("music-start index=" + std::to_string(current) + " " + Saver->MusicPath(current));
}

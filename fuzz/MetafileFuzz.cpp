// Plays arbitrary bytes as a metafile. The first byte chooses the format (bit 0: enhanced) and
// whether the picture is reduced for a 1600 x 1200 screen (bit 1); the rest is the file.
#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "platform/Errors.h"
#include "players/picture/FitBitmap.h"
#include "players/picture/metafile/Metafile.h"

// The font matching library keeps what it has looked up for the rest of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// Text needs the font database, which needs an application; no display is used.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* const application = new QGuiApplication(*argc, *argv);
  (void)application;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool enhanced = data[0] & 1;
  ReductionFor reduction;
  if (data[0] & 2) {
    reduction = [](Size picture) { return FitReduction(picture, Rect{0, 0, 1600, 1200}, 2); };
  }
  try {
    const Bitmap bitmap = enhanced ? RenderEnhancedMetafile(data + 1, size - 1, reduction)
                                   : RenderWindowsMetafile(data + 1, size - 1, reduction);
    static volatile std::uint32_t sink;
    sink = bitmap.PixelAt(0, 0);
  } catch (const Exception&) {
  }
  return 0;
}

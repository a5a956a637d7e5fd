#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "MediaFiles.h"
#include "showdata/ShowWriter.h"
#include "tests/web/TestMovies.h"

// Writes a red item of the kind into folder (ending in a slash), and gives its item: what the
// end-to-end tests on each display look for on screen.
inline ShowItemData RedItem(std::uint8_t kind, const std::string& folder) {
  switch (kind) {
    case ikPicture: {
      QImage picture(64, 48, QImage::Format_RGB888);
      picture.fill(Qt::red);
      picture.save(QString::fromStdString(folder + "red.bmp"));
      return {ikPicture, folder, "red.bmp", ".bmp"};
    }
    case ikVideo:
      WriteSolidY4m(folder + "red.y4m", 320, 240, 250, 81, 90, 240);
      return {ikVideo, folder, "red.y4m", ".y4m"};
    case ikFlash:
      WriteBytes(folder + "red.swf", CountingMovie(2400, 24, 400, 300, 0xFF0000));
      return {ikFlash, folder, "red.swf", ".swf"};
    default:
      WriteText(folder + "red.html", "<html><body style='background:#ff0000'></body></html>");
      return {ikWebsite, "", folder + "red.html", ""};
  }
}

// A show of one red item of the kind in folder, stretched over a blue background, with the close
// button, for a minute.
inline ShowData RedItemShow(std::uint8_t kind, const std::string& folder) {
  ShowData showData;
  showData.showKind = kind;
  showData.fitMode = 1;
  showData.showSeconds = 60;
  showData.backColor = 0xFF0000;  // blue
  showData.closeButton = true;
  showData.absolutePaths = true;
  showData.items = {RedItem(kind, folder)};
  return showData;
}

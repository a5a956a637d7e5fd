#include "transition/PictureRect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/MulDiv.h"

namespace {

// Where a span of the given length starts: at, or earlier if its end would pass the largest
// coordinate. Only a margin wider than any screen moves a span that far, so it stays out of
// sight either way.
int Coordinate(std::int64_t at, int length) {
  return static_cast<int>(std::min(at, std::int64_t{std::numeric_limits<int>::max()} - length));
}

}  // namespace

QRect ComputePictureRect(QSize client, int frameWidth, QSize source, bool center, bool stretch,
                         bool proportional) {
  // Twice a frame width need not fit in an int.
  const std::int64_t margin = frameWidth;
  const int cw = static_cast<int>(std::max<std::int64_t>(0, client.width() - 2 * margin));
  const int ch = static_cast<int>(std::max<std::int64_t>(0, client.height() - 2 * margin));
  int w = source.width();
  int h = source.height();
  if (proportional && w > 0 && h > 0 && (stretch || cw < w || ch < h)) {
    if (static_cast<double>(ch) / h > static_cast<double>(cw) / w) {
      h = MulDiv(h, cw, w);
      w = cw;
    } else {
      w = MulDiv(w, ch, h);
      h = ch;
    }
  } else if (stretch) {
    w = cw;
    h = ch;
  }
  std::int64_t left = margin;
  std::int64_t top = margin;
  if (center) {
    left += (cw - w) / 2;
    top += (ch - h) / 2;
  }
  return QRect(Coordinate(left, w), Coordinate(top, h), w, h);
}

QRect FrameRect(const QRect& picture, int frameWidth, const QRect& client) {
  const std::int64_t margin = frameWidth;
  const auto cut = [](std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
  };
  const int left = client.left() - 1;
  const int top = client.top() - 1;
  const int right = client.right() + 1;
  const int bottom = client.bottom() + 1;
  return QRect(
      QPoint(cut(picture.left() - margin, left, right), cut(picture.top() - margin, top, bottom)),
      QPoint(cut(picture.right() + margin, left, right),
             cut(picture.bottom() + margin, top, bottom)));
}

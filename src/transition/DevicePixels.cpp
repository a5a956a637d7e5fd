/*
 * Converts widget coordinates between logical units and device pixels by scaling and then rounding
 * each edge. Start edges round down and far edges round up, so a mapped rectangle covers every
 * pixel the original touches. DeviceSize instead rounds down only, so a bitmap of that size stays
 * inside the area. A small slack keeps floating-point products that are whole numbers from
 * rounding the wrong way.
 */
#include "transition/DevicePixels.h"

#include <QWidget>
#include <cmath>

namespace {

// Products such as 1100 × 1.1 may land just below the whole number they stand for.
constexpr double kSlack = 1e-6;

int Below(double value) {
  // For example, 1100 × 1.1 evaluates to 1209.9999…; with the slack the floor is 1210, not 1209.
  return static_cast<int>(std::floor(value + kSlack));
}

int Above(double value) {
  return static_cast<int>(std::ceil(value - kSlack));
}

}  // namespace

QSize DeviceSize(QSize logical, qreal ratio) {
  return {Below(logical.width() * ratio), Below(logical.height() * ratio)};
}

QSize DeviceSize(const QWidget& widget) {
  return DeviceSize(widget.size(), widget.devicePixelRatioF());
}

QRect DeviceRect(const QRect& logical, qreal ratio) {
  // At ratio 1 or for an empty rectangle, scaling would change nothing.
  if (ratio == 1.0 || logical.isEmpty()) return logical;
  const int left = Below(logical.left() * ratio);
  const int top = Below(logical.top() * ratio);
  // Worked case at ratio 1.5: logical left 1, width 3 gives left floor(1.5) = 1 and right ceil(4 ×
  // 1.5) = 6, so the device width is 5.
  return {left, top, Above((logical.left() + logical.width()) * ratio) - left,
          Above((logical.top() + logical.height()) * ratio) - top};
}

QRegion DeviceRegion(const QRegion& logical, qreal ratio) {
  if (ratio == 1.0) return logical;
  QRegion device;
  // Each rectangle of the region is mapped on its own; the rounded-out rectangles may overlap,
  // which the union absorbs.
  for (const QRect& rect : logical) device += DeviceRect(rect, ratio);
  return device;
}

QRect LogicalRect(const QRect& device, qreal ratio) {
  if (ratio == 1.0 || device.isEmpty()) return device;
  const int left = Below(device.left() / ratio);
  const int top = Below(device.top() / ratio);
  // The inverse rounding: device left 1, width 5 at ratio 1.5 gives left floor(0.67) = 0 and right
  // ceil(4) = 4, so the logical width is 4.
  return {left, top, Above((device.left() + device.width()) / ratio) - left,
          Above((device.top() + device.height()) / ratio) - top};
}

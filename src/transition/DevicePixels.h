#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

class QWidget;

// Mapping between a widget's logical coordinates and the device pixels of its screen, for
// bitmaps that are drawn one to one on a screen whose device pixel ratio is not 1.

// The whole device pixels that lie inside an area of the given logical size. A fractional
// ratio can leave the area's last device column or row partly covered: it is left out, so a
// bitmap of this size drawn at the origin never reaches past the area.
QSize DeviceSize(QSize logical, qreal ratio);
// The widget's client area in its device pixels.
QSize DeviceSize(const QWidget& widget);

// The device pixels a logical rectangle or region touches.
QRect DeviceRect(const QRect& logical, qreal ratio);
QRegion DeviceRegion(const QRegion& logical, qreal ratio);
// The logical rectangle that covers every pixel of a device rectangle.
QRect LogicalRect(const QRect& device, qreal ratio);

#include "players/picture/metafile/MetafileCanvas.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "players/picture/PictureLimits.h"

namespace {

// Object tables hold at most this many slots, whatever the header says.
constexpr std::size_t kMaxObjects = 16384;
// Saved states beyond this depth are not kept (their restores then restore an older one).
constexpr std::size_t kMaxSaved = 1024;
// An open path takes no more elements than this; further shapes are left out of it.
constexpr int kMaxPathElements = 1 << 20;

// Text height and width ratio in picture pixels are kept in this range.
constexpr double kMinTextRatio = 1.0 / 64, kMaxTextRatio = 64;

// Drawing may cost this many times the picture's pixels (and at least this many times
// 256 x 256). Filling costs a pixel for each pixel covered and kEdgeCost for each pixel along
// its edges, the rasteriser's main work; a hairline costs kHairlineCost for each pixel along it.
constexpr double kOverdraw = 128;
constexpr double kEdgeCost = 128, kHairlineCost = 32;
// Shapes of more elements are drawn without smoothing: the smoothing rasteriser's work grows
// much faster than their edges where many of them cross the same rows.
constexpr int kMaxSmoothElements = 512;

constexpr double kLargest = std::numeric_limits<std::int32_t>::max();

}  // namespace

Size DrawingSize(double width, double height, const ReductionFor& reduction) {
  if (!(width >= 1) || !(height >= 1)) InvalidMetafile();
  const Size declared{static_cast<std::int32_t>(std::min(std::round(width), kLargest)),
                      static_cast<std::int32_t>(std::min(std::round(height), kLargest))};
  double scale = reduction ? reduction(declared) : 1.0;
  if (!(scale > 0 && scale <= 1)) scale = 1;
  const auto side = [scale](double v) {
    return std::max<std::int64_t>(1, std::llround(std::min(v * scale, kLargest)));
  };
  CheckPictureSize(side(width), side(height));
  return {static_cast<std::int32_t>(side(width)), static_cast<std::int32_t>(side(height))};
}

// ---- Object table ----

ObjectTable::ObjectTable(std::size_t count) : slots_(std::min(count, kMaxObjects)) {}

void ObjectTable::Add(GdiObject object) {
  std::uint32_t slot = nextUnused_;
  if (!freed_.empty()) {
    slot = freed_.top();
    freed_.pop();
  } else if (nextUnused_ < slots_.size()) {
    ++nextUnused_;
  } else {
    return;
  }
  slots_[slot] = std::move(object);
}

void ObjectTable::Set(std::uint32_t slot, GdiObject object) {
  if (slot < slots_.size()) slots_[slot] = std::move(object);
}

void ObjectTable::Delete(std::uint32_t slot) {
  if (slot >= slots_.size() || !slots_[slot]) return;
  slots_[slot].reset();
  if (slot < nextUnused_) freed_.push(slot);
}

const GdiObject* ObjectTable::Find(std::uint32_t slot) const {
  return slot < slots_.size() && slots_[slot] ? &*slots_[slot] : nullptr;
}

// ---- Canvas ----

MetafileCanvas::MetafileCanvas(Size size, const QTransform& deviceToPicture,
                               std::size_t objectCount)
    : bitmap_(size.width, size.height, MakePixel(255, 255, 255, 255)),
      image_(bitmap_.Bits(), size.width, size.height, static_cast<qsizetype>(bitmap_.Stride()),
             QImage::Format_RGB32),
      deviceToPicture_(deviceToPicture),
      objects_(objectCount),
      pen_(Qt::black, 0),
      brush_(Qt::white),
      imagePixelsLeft_(kMaxPicturePixels),
      drawingLeft_(kOverdraw * (static_cast<double>(size.width) * size.height + 65536)) {
  painter_.begin(&image_);
  UpdateTransform();
}

MetafileCanvas::~MetafileCanvas() {
  if (painter_.isActive()) painter_.end();
}

Bitmap MetafileCanvas::Finish() {
  painter_.end();
  for (std::int32_t y = 0; y < bitmap_.Height(); ++y) {
    Pixel* row = bitmap_.Row(y);
    for (std::int32_t x = 0; x < bitmap_.Width(); ++x) row[x] &= 0x00FFFFFF;
  }
  return std::move(bitmap_);
}

void MetafileCanvas::SelectObject(std::uint32_t slot) {
  const GdiObject* object = objects_.Find(slot);
  if (object == nullptr) return;
  if (const auto* pen = std::get_if<QPen>(object)) pen_ = *pen;
  if (const auto* brush = std::get_if<QBrush>(object)) brush_ = *brush;
  if (const auto* font = std::get_if<QFont>(object)) font_ = *font;
}

void MetafileCanvas::SelectStock(std::uint32_t index) {
  static const QColor kBrushes[] = {Qt::white, QColor(192, 192, 192), QColor(128, 128, 128),
                                    QColor(64, 64, 64), Qt::black};
  if (index < 5) brush_ = QBrush(kBrushes[index]);
  if (index == 5) brush_ = Qt::NoBrush;
  if (index == 6) pen_ = QPen(Qt::white, 0);
  if (index == 7) pen_ = QPen(Qt::black, 0);
  if (index == 8) pen_ = Qt::NoPen;
}

void MetafileCanvas::SetAnisotropic(bool on) {
  anisotropic_ = on;
  UpdateTransform();
}
void MetafileCanvas::SetWindowOrg(QPointF p) {
  winOrg_ = p;
  UpdateTransform();
}
void MetafileCanvas::SetWindowExt(QSizeF s) {
  if (s.width() && s.height()) winExt_ = s;
  UpdateTransform();
}
void MetafileCanvas::SetViewportOrg(QPointF p) {
  vpOrg_ = p;
  UpdateTransform();
}
void MetafileCanvas::SetViewportExt(QSizeF s) {
  if (s.width() && s.height()) vpExt_ = s;
  UpdateTransform();
}

void MetafileCanvas::Save() {
  if (saved_.size() < kMaxSaved)
    saved_.push_back({pen_, brush_, font_, winOrg_, winExt_, vpOrg_, vpExt_});
}

void MetafileCanvas::Restore() {
  if (saved_.empty()) return;
  const Saved& s = saved_.back();
  pen_ = s.pen, brush_ = s.brush, font_ = s.font;
  winOrg_ = s.winOrg, winExt_ = s.winExt, vpOrg_ = s.vpOrg, vpExt_ = s.vpExt;
  saved_.pop_back();
  UpdateTransform();
}

// ---- Shapes, built in logical units and drawn in picture pixels ----

void MetafileCanvas::MoveTo(QPointF p) {
  p = Clamp(p);
  if (path_) path_->moveTo(toPicture_.map(p));
  position_ = p;
}

void MetafileCanvas::LineTo(QPointF p) {
  p = Clamp(p);
  QPainterPath line(toPicture_.map(position_));
  line.lineTo(toPicture_.map(p));
  if (path_) {
    path_->lineTo(toPicture_.map(p));
  } else {
    Stroke(line);
  }
  position_ = p;
}

void MetafileCanvas::Polyline(const QPolygonF& points, bool fromPosition) {
  if (points.isEmpty()) return;
  QPolygonF line = Clamp(points);
  if (fromPosition) line.prepend(position_);
  const QPolygonF mapped = toPicture_.map(line);
  if (path_) {
    if (!fromPosition) path_->moveTo(mapped.first());
    for (qsizetype i = 1; i < mapped.size() && path_->elementCount() < kMaxPathElements; ++i) {
      path_->lineTo(mapped[i]);
    }
  } else {
    QPainterPath shape;
    shape.addPolygon(mapped);
    Stroke(shape);
  }
  if (fromPosition) position_ = line.last();
}

void MetafileCanvas::Bezier(const QPolygonF& points, bool fromPosition) {
  QPolygonF all = Clamp(points);
  if (fromPosition) all.prepend(position_);
  if (all.size() < 4) return;
  const QPolygonF mapped = toPicture_.map(all);
  QPainterPath curve(mapped.first());
  for (qsizetype i = 1; i + 2 < mapped.size(); i += 3) {
    curve.cubicTo(mapped[i], mapped[i + 1], mapped[i + 2]);
  }
  if (path_) {
    if (!fromPosition) path_->moveTo(mapped.first());
    if (path_->elementCount() < kMaxPathElements) path_->connectPath(curve);
  } else {
    Stroke(curve);
  }
  if (fromPosition) position_ = all.last();
}

void MetafileCanvas::PolyPolygon(const std::vector<QPolygonF>& polygons) {
  QPainterPath shape;
  shape.setFillRule(fillRule_);
  for (const QPolygonF& p : polygons) {
    if (p.isEmpty()) continue;
    shape.addPolygon(toPicture_.map(Clamp(p)));
    shape.closeSubpath();
  }
  if (path_) {
    AddToPath(shape);
  } else {
    FillAndStroke(shape);
  }
}

void MetafileCanvas::Rectangle(QRectF r) {
  Shape([&](QPainterPath& s) { s.addRect(Clamp(r)); });
}

void MetafileCanvas::Ellipse(QRectF r) {
  Shape([&](QPainterPath& s) { s.addEllipse(Clamp(r)); });
}

void MetafileCanvas::RoundRect(QRectF r, QSizeF corner) {
  const QRectF box = Clamp(r);
  const double rx = std::min(std::abs(corner.width()) / 2, box.width() / 2);
  const double ry = std::min(std::abs(corner.height()) / 2, box.height() / 2);
  Shape([&](QPainterPath& s) { s.addRoundedRect(box, rx, ry); });
}

void MetafileCanvas::BeginPath() {
  path_.emplace();
  path_->setFillRule(fillRule_);
}

void MetafileCanvas::EndPath() {
  if (path_) {
    finished_ = *path_;
    finished_.setFillRule(fillRule_);
  }
  path_.reset();
}

void MetafileCanvas::CloseFigure() {
  if (path_) path_->closeSubpath();
}

void MetafileCanvas::DrawPath(bool fill, bool stroke) {
  const QPainterPath shape = std::move(finished_);
  finished_ = QPainterPath();
  if (fill) Fill(shape);
  if (stroke) Stroke(shape);
}

// Text is drawn in picture pixels at the font's height there, stretched across by the ratio
// of the mapping's two scales, so that a huge or tiny mapping cannot make a huge glyph.
void MetafileCanvas::Text(QPointF at, const QString& text) {
  if (text.isEmpty()) return;
  const double sx = std::abs(toPicture_.m11()), sy = std::abs(toPicture_.m22());
  const double limit = Reach();
  QFont font = font_;
  font.setPixelSize(static_cast<int>(std::clamp(font_.pixelSize() * sy, 1.0, limit)));
  // Each glyph is drawn, seen or not, at a cost that grows with its area.
  const double ratio = std::clamp(sx / sy, kMinTextRatio, kMaxTextRatio);
  const double glyph = std::max(1.0, font.pixelSize() * font.pixelSize() * ratio);
  if (!Spend(static_cast<double>(text.size()) * glyph)) return;
  const QFontMetricsF metrics(font);
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.translate(toPicture_.map(Clamp(at)));
  painter_.scale(ratio, 1);
  painter_.setFont(font);
  painter_.setPen(textColor_);
  if (bkOpaque_) {
    painter_.fillRect(
        QRectF(0, 0, std::min(metrics.horizontalAdvance(text), limit), metrics.height()), bkColor_);
  }
  painter_.drawText(QPointF(0, metrics.ascent()), text);
  painter_.restore();
}

// ---- Embedded bitmaps ----

namespace {

// The packed bitmap's pixels as an image, through a BMP file head: null when its header is not
// one Qt reads, its colours or uncompressed pixels would run past its bytes, or the file's
// bitmaps have used up the pixels allowed to them.
QImage DibImage(const MetafileReader& dib, std::int64_t& pixelsLeft) {
  if (dib.Size() < 40) return {};
  const std::uint32_t headerSize = dib.U32(0);
  const std::int64_t width = dib.S32(4), height = std::abs(std::int64_t{dib.S32(8)});
  if (headerSize < 40 || headerSize > dib.Size() || width <= 0 || height == 0) return {};
  const std::uint16_t bits = dib.U16(14);
  const std::uint32_t compression = dib.U32(16);
  std::size_t colours = dib.U32(32);
  if (colours == 0 && bits <= 8) colours = std::size_t{1} << bits;
  const std::size_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
  const std::size_t offset = headerSize + masks + colours * 4;
  if (offset > dib.Size()) return {};
  const bool packed = compression == 0 || compression == 3;
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  if (packed && stride > static_cast<std::int64_t>(dib.Size() - offset) / height) return {};
  CheckPictureSize(width, height);
  if (width * height > pixelsLeft) return {};
  pixelsLeft -= width * height;
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  const std::size_t total = 14 + dib.Size();
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<char>(total >> (8 * i));
    file[10 + i] = static_cast<char>((14 + offset) >> (8 * i));
  }
  file.append(reinterpret_cast<const char*>(dib.At(0, dib.Size())),
              static_cast<qsizetype>(dib.Size()));
  return QImage::fromData(file, "BMP");
}

}  // namespace

void MetafileCanvas::Dib(const MetafileReader& dib, QRectF dest, QRectF source) {
  const QImage picture = DibImage(dib, imagePixelsLeft_);
  const QRectF box = toPicture_.mapRect(Clamp(dest));
  if (picture.isNull() || !Spend(VisibleArea(box))) return;
  painter_.drawImage(box, picture, source);
}

// ---- Helpers ----

QPointF MetafileCanvas::Clamp(QPointF p) const {
  return {std::clamp(p.x(), lowest_.x(), highest_.x()),
          std::clamp(p.y(), lowest_.y(), highest_.y())};
}

QRectF MetafileCanvas::Clamp(const QRectF& r) const {
  return QRectF(Clamp(r.topLeft()), Clamp(r.bottomRight())).normalized();
}

QPolygonF MetafileCanvas::Clamp(const QPolygonF& points) const {
  QPolygonF clamped;
  clamped.reserve(points.size());
  for (const QPointF& p : points) clamped << Clamp(p);
  return clamped;
}

double MetafileCanvas::Reach() const {
  return 2.0 * std::max(image_.width(), image_.height()) + 256;
}

// The current pen with its width in picture pixels, no wider than the clamping range.
QPen MetafileCanvas::ClampedPen() const {
  QPen pen = pen_;
  const double scale = (std::abs(toPicture_.m11()) + std::abs(toPicture_.m22())) / 2;
  const double limit = Reach();
  if (pen.widthF() > 0) pen.setWidthF(std::min(pen.widthF() * scale, limit));
  return pen;
}

void MetafileCanvas::AddToPath(const QPainterPath& shape) {
  if (path_->elementCount() < kMaxPathElements) path_->addPath(shape);
}

template <typename Build>
void MetafileCanvas::Shape(Build build) {
  QPainterPath logical;
  build(logical);
  const QPainterPath shape = toPicture_.map(logical);
  if (path_) {
    AddToPath(shape);
  } else {
    FillAndStroke(shape);
  }
}

void MetafileCanvas::Fill(const QPainterPath& shape) {
  if (brush_.style() == Qt::NoBrush) return;
  if (!Spend(VisibleArea(shape.controlPointRect()) + kEdgeCost * shape.length())) return;
  painter_.setRenderHint(QPainter::Antialiasing, shape.elementCount() <= kMaxSmoothElements);
  painter_.fillPath(shape, brush_);
}

void MetafileCanvas::FillAndStroke(const QPainterPath& shape) {
  Fill(shape);
  Stroke(shape);
}

// A wide stroke is filled as an outline along both its sides.
void MetafileCanvas::Stroke(const QPainterPath& shape) {
  if (pen_.style() == Qt::NoPen) return;
  const QPen pen = ClampedPen();
  const double width = pen.widthF(), length = shape.length();
  const QRectF box = shape.controlPointRect().adjusted(-width, -width, width, width);
  const double cost = width <= 1
                          ? kHairlineCost * length
                          : std::min(VisibleArea(box), length * width) + 2 * kEdgeCost * length;
  if (!Spend(cost)) return;
  painter_.setRenderHint(QPainter::Antialiasing, shape.elementCount() <= kMaxSmoothElements);
  painter_.strokePath(shape, pen);
}

bool MetafileCanvas::Spend(double pixels) {
  if (!(pixels + 1 <= drawingLeft_)) return false;
  drawingLeft_ -= pixels + 1;
  return true;
}

double MetafileCanvas::VisibleArea(const QRectF& box) const {
  const QRectF seen = box.normalized().adjusted(-1, -1, 1, 1).intersected(QRectF(image_.rect()));
  return seen.isEmpty() ? 0 : seen.width() * seen.height();
}

// The mapping from logical units to picture pixels, and the logical coordinates that map into
// the clamping range: the picture with a margin of twice its larger side all round.
void MetafileCanvas::UpdateTransform() {
  QTransform logical;
  if (anisotropic_) {
    const double sx = vpExt_.width() / winExt_.width();
    const double sy = vpExt_.height() / winExt_.height();
    logical =
        QTransform(sx, 0, 0, sy, vpOrg_.x() - winOrg_.x() * sx, vpOrg_.y() - winOrg_.y() * sy);
  } else {
    logical = QTransform::fromTranslate(vpOrg_.x() - winOrg_.x(), vpOrg_.y() - winOrg_.y());
  }
  toPicture_ = logical * deviceToPicture_;
  const double margin = Reach();
  bool invertible = false;
  const QTransform back = toPicture_.inverted(&invertible);
  const QPointF a = back.map(QPointF(-margin, -margin));
  const QPointF b = back.map(QPointF(image_.width() + margin, image_.height() + margin));
  lowest_ = invertible ? QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())) : QPointF();
  highest_ = invertible ? QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())) : QPointF();
}

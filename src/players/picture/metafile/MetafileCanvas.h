#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <variant>
#include <vector>

#include "players/picture/JpegFile.h"
#include "players/picture/metafile/MetafileReader.h"
#include "raster/Bitmap.h"

using GdiObject = std::variant<QPen, QBrush, QFont>;

// The size in pixels a picture that declares width x height pixels is drawn at: reduced by
// reduction (none when empty), at least one pixel on each side. An empty declared size makes the
// file invalid; a reduced size over the picture limit raises EOutOfMemory.
Size DrawingSize(double width, double height, const ReductionFor& reduction);

// The objects a metafile creates, in a table of the size its header gives (capped). Windows
// metafiles let each new object take the lowest free slot; enhanced metafiles give the slot.
// Slots outside the table are ignored, as is a new object when the table is full.
class ObjectTable {
 public:
  explicit ObjectTable(std::size_t count);
  void Add(GdiObject object);
  void Set(std::uint32_t slot, GdiObject object);
  void Delete(std::uint32_t slot);
  const GdiObject* Find(std::uint32_t slot) const;

 private:
  std::vector<std::optional<GdiObject>> slots_;
  // Slots below nextUnused_ that were freed, smallest first.
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> freed_;
  std::uint32_t nextUnused_ = 0;
};

// The drawing state both formats play into: the bitmap drawn on, the object table, colours,
// the current position, the logical-to-picture mapping and an open path. Coordinates and pen
// widths are clamped to a range a little beyond the bitmap, so that no shape costs more than
// one of about the bitmap's size; and the whole file may cover the bitmap only so many times
// over (counting what each shape, text or bitmap costs to draw): what would cost more than is
// left is not drawn.
class MetafileCanvas {
 public:
  MetafileCanvas(Size size, const QTransform& deviceToPicture, std::size_t objectCount);
  ~MetafileCanvas();
  MetafileCanvas(const MetafileCanvas&) = delete;
  MetafileCanvas& operator=(const MetafileCanvas&) = delete;

  Bitmap Finish();

  void AddObject(GdiObject object) { objects_.Add(std::move(object)); }
  void SetObject(std::uint32_t slot, GdiObject object) { objects_.Set(slot, std::move(object)); }
  void DeleteObject(std::uint32_t slot) { objects_.Delete(slot); }
  void SelectObject(std::uint32_t slot);
  // The stock objects of enhanced metafiles, selected by index with the high bit set.
  void SelectStock(std::uint32_t index);

  void SetTextColor(QColor c) { textColor_ = c; }
  void SetBkColor(QColor c) { bkColor_ = c; }
  void SetBkOpaque(bool opaque) { bkOpaque_ = opaque; }
  void SetWinding(bool winding) { fillRule_ = winding ? Qt::WindingFill : Qt::OddEvenFill; }
  void SetAnisotropic(bool on);
  void SetWindowOrg(QPointF p);
  void SetWindowExt(QSizeF s);
  void SetViewportOrg(QPointF p);
  void SetViewportExt(QSizeF s);
  void Save();
  void Restore();

  // Shapes: while a path is open they add to it instead of drawing.
  void MoveTo(QPointF p);
  void LineTo(QPointF p);
  void Polyline(const QPolygonF& points, bool fromPosition);
  void Bezier(const QPolygonF& points, bool fromPosition);
  void PolyPolygon(const std::vector<QPolygonF>& polygons);
  void Rectangle(QRectF r);
  void Ellipse(QRectF r);
  void RoundRect(QRectF r, QSizeF corner);
  void BeginPath();
  void EndPath();
  void CloseFigure();
  void DrawPath(bool fill, bool stroke);

  // Text in the current font, its top left at at.
  void Text(QPointF at, const QString& text);
  // A packed bitmap (info header, colours, pixels) drawn from source onto dest. One that is
  // not a bitmap, or whose pixels do not fit in its bytes, is skipped; one over the picture
  // limit raises EOutOfMemory; once the file's bitmaps have used up that limit together, the
  // rest are skipped.
  void Dib(const MetafileReader& dib, QRectF dest, QRectF source);

 private:
  struct Saved {
    QPen pen;
    QBrush brush;
    QFont font;
    QPointF winOrg;
    QSizeF winExt;
    QPointF vpOrg;
    QSizeF vpExt;
  };

  QPointF Clamp(QPointF p) const;
  QRectF Clamp(const QRectF& r) const;
  QPolygonF Clamp(const QPolygonF& points) const;
  // How far beyond the picture, in its pixels, coordinates reach; also the widest pen and
  // the highest text.
  double Reach() const;
  QPen ClampedPen() const;
  // Whether drawing that costs the given number of pixels is still allowed; spends them if so.
  bool Spend(double pixels);
  // The area of box (in picture pixels) that lies inside the picture.
  double VisibleArea(const QRectF& box) const;
  void AddToPath(const QPainterPath& shape);
  template <typename Build>
  void Shape(Build build);
  void Fill(const QPainterPath& shape);
  void FillAndStroke(const QPainterPath& shape);
  void Stroke(const QPainterPath& shape);
  void UpdateTransform();

  Bitmap bitmap_;
  QImage image_;
  QPainter painter_;
  QTransform deviceToPicture_;
  QTransform toPicture_;      // logical to picture pixels
  QPointF lowest_, highest_;  // the logical coordinates that map into the clamping range
  ObjectTable objects_;
  QPen pen_;
  QBrush brush_;
  QFont font_;
  QColor textColor_ = Qt::black;
  QColor bkColor_ = Qt::white;
  bool bkOpaque_ = true;
  Qt::FillRule fillRule_ = Qt::OddEvenFill;
  bool anisotropic_ = false;
  QPointF winOrg_, vpOrg_;
  QSizeF winExt_{1, 1}, vpExt_{1, 1};
  QPointF position_;
  std::optional<QPainterPath> path_;
  QPainterPath finished_;
  std::vector<Saved> saved_;
  std::int64_t imagePixelsLeft_;
  double drawingLeft_;
};

/*
 * Plays an enhanced metafile onto a Bitmap. The header is checked and gives the picture size and
 * the transform from device units to picture pixels. The records are then walked in order, each
 * length-checked, and handed to MetafileCanvas until EOF or the end of the data. Each record's
 * parameters are read through a MetafileReader that starts 8 bytes into the record, so every
 * offset counted from the record's start has 8 taken off. Record types that PlayRecord does not
 * list are skipped.
 */
#include <vector>

#include "players/picture/metafile/Metafile.h"
#include "players/picture/metafile/MetafileCanvas.h"
#include "players/picture/metafile/MetafileObjects.h"
#include "players/picture/metafile/MetafileReader.h"
#include "players/picture/metafile/MetafileRecords.h"

namespace {

using enum EmfRecordType;

constexpr std::uint32_t kSignature = 0x464D4520u;  // " EMF"
constexpr std::size_t kHeaderSize = 88;
constexpr std::uint32_t kStockObject = 0x80000000u;

QPointF Point(const MetafileReader& r, std::size_t at) {
  return QPointF(r.S32(at), r.S32(at + 4));
}

QSizeF Extent(const MetafileReader& r) {
  return QSizeF(r.S32(0), r.S32(4));
}

QRectF Rect(const MetafileReader& r, std::size_t at) {
  return QRectF(Point(r, at), Point(r, at + 8));
}

QPolygonF Points(const MetafileReader& r, std::size_t at, std::size_t count, bool shortPoints) {
  const std::size_t bytes = shortPoints ? 4 : 8;
  // The count is compared with the reader's size before bytes * count is formed, so the product
  // cannot wrap.
  if (count > r.Size() / bytes) InvalidMetafile();
  r.At(at, bytes * count);
  QPolygonF points;
  points.reserve(static_cast<qsizetype>(count));
  for (std::size_t i = 0; i < count; ++i) {
    // A 16-bit point packs x and y into 4 bytes; a 32-bit point takes 8.
    points << (shortPoints ? QPointF(r.S16(at + 4 * i), r.S16(at + 4 * i + 2))
                           : Point(r, at + 8 * i));
  }
  return points;
}

// The bounds, then a point count and the points.
QPolygonF PolyPoints(const MetafileReader& p, bool shortPoints) {
  return Points(p, 20, p.U32(16), shortPoints);
}

// The bounds, a polygon count, the total point count, each polygon's count, then the points.
std::vector<QPolygonF> PolyPolygon(const MetafileReader& p, bool shortPoints) {
  const std::size_t n = p.U32(16);
  // Capping n first keeps 24 + 4 * n from wrapping.
  if (n > p.Size() / 4) InvalidMetafile();
  // Points follow the 24-byte head and the n counts: with n = 2 they start at 32.
  std::size_t at = 24 + 4 * n;
  std::vector<QPolygonF> polygons;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t count = p.U32(24 + 4 * i);
    polygons.push_back(Points(p, at, count, shortPoints));
    at += count * (shortPoints ? 4 : 8);
  }
  return polygons;
}

// STRETCHDIBITS: the bitmap's header and pixels lie side by side at offsets counted from the
// record's start.
void StretchDibits(MetafileCanvas& c, const MetafileReader& p) {
  const std::size_t offBmi = p.U32(40), cbBmi = p.U32(44);
  const std::size_t offBits = p.U32(48), cbBits = p.U32(52);
  // A header that is not followed directly by its pixels leaves the record undrawn, with no error.
  if (cbBmi == 0 || offBmi < 8 || offBits != offBmi + cbBmi) return;
  const MetafileReader dib(p.At(offBmi - 8, cbBmi + cbBits), cbBmi + cbBits);
  c.Dib(dib, QRectF(p.S32(16), p.S32(20), p.S32(64), p.S32(68)),
        QRectF(p.S32(24), p.S32(28), p.S32(32), p.S32(36)));
}

// EXTTEXTOUTW: after the bounds and scales, the reference point, the character count and the
// text's offset from the record's start.
void ExtTextOut(MetafileCanvas& c, const MetafileReader& p) {
  constexpr std::size_t kText = 28;
  const std::size_t n = p.U32(kText + 8);
  const std::size_t offset = p.U32(kText + 12);
  // An offset below 8 would wrap in offset - 8.
  if (n > p.Size() || offset < 8) InvalidMetafile();
  c.Text(Point(p, kText), Utf16Text(p, offset - 8, n));
}

void SelectObject(MetafileCanvas& c, std::uint32_t index) {
  // The high bit marks a stock object, and the remaining bits are its stock index.
  if (index & kStockObject) {
    c.SelectStock(index & ~kStockObject);
  } else {
    c.SelectObject(index);
  }
}

// Plays one record; p holds its parameters (after type and size).
void PlayRecord(MetafileCanvas& c, EmfRecordType type, const MetafileReader& p) {
  switch (type) {
    case EMR_SETWINDOWEXTEX:
      c.SetWindowExt(Extent(p));
      break;
    case EMR_SETWINDOWORGEX:
      c.SetWindowOrg(Point(p, 0));
      break;
    case EMR_SETVIEWPORTEXTEX:
      c.SetViewportExt(Extent(p));
      break;
    case EMR_SETVIEWPORTORGEX:
      c.SetViewportOrg(Point(p, 0));
      break;
    case EMR_SETMAPMODE:  // MM_ISOTROPIC or MM_ANISOTROPIC use the extents
      c.SetAnisotropic(p.U32(0) == 7 || p.U32(0) == 8);
      break;
    case EMR_SETBKMODE:
      c.SetBkOpaque(p.U32(0) == 2);
      break;
    case EMR_SETPOLYFILLMODE:
      c.SetWinding(p.U32(0) == 2);
      break;
    case EMR_SETTEXTCOLOR:
      c.SetTextColor(p.Color(0));
      break;
    case EMR_SETBKCOLOR:
      c.SetBkColor(p.Color(0));
      break;
    case EMR_SAVEDC:
      c.Save();
      break;
    case EMR_RESTOREDC:
      c.Restore();
      break;
    case EMR_MOVETOEX:
      c.MoveTo(Point(p, 0));
      break;
    case EMR_LINETO:
      c.LineTo(Point(p, 0));
      break;
    case EMR_CREATEPEN:
      c.SetObject(p.U32(0), MakePen(static_cast<std::uint16_t>(p.U32(4)), p.S32(8), p.Color(16)));
      break;
    case EMR_EXTCREATEPEN:
      c.SetObject(p.U32(0), MakePen(static_cast<std::uint16_t>(p.U32(20)), p.U32(24), p.Color(32)));
      break;
    case EMR_CREATEBRUSHINDIRECT:
      c.SetObject(p.U32(0), MakeBrush(p.U32(4), p.Color(8), p.U32(12)));
      break;
    case EMR_EXTCREATEFONTINDIRECTW:  // the logical font follows the index
      c.SetObject(p.U32(0), MakeFont(p.S32(4), p.S32(20), p.U8(24) != 0, p.U8(25) != 0,
                                     Utf16Text(p, 32, 32)));
      break;
    case EMR_SELECTOBJECT:
      SelectObject(c, p.U32(0));
      break;
    case EMR_DELETEOBJECT:
      c.DeleteObject(p.U32(0));
      break;
    case EMR_RECTANGLE:
      c.Rectangle(Rect(p, 0));
      break;
    case EMR_ELLIPSE:
      c.Ellipse(Rect(p, 0));
      break;
    case EMR_ROUNDRECT:
      c.RoundRect(Rect(p, 0), QSizeF(p.S32(16), p.S32(20)));
      break;
    case EMR_POLYGON:
    case EMR_POLYGON16:
      c.PolyPolygon({PolyPoints(p, type == EMR_POLYGON16)});
      break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
      c.Polyline(PolyPoints(p, type == EMR_POLYLINE16), false);
      break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
      c.Polyline(PolyPoints(p, type == EMR_POLYLINETO16), true);
      break;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
      c.Bezier(PolyPoints(p, type == EMR_POLYBEZIER16), false);
      break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
      c.Bezier(PolyPoints(p, type == EMR_POLYBEZIERTO16), true);
      break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
      c.PolyPolygon(PolyPolygon(p, type == EMR_POLYPOLYGON16));
      break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
      for (const QPolygonF& line : PolyPolygon(p, type == EMR_POLYPOLYLINE16)) {
        c.Polyline(line, false);
      }
      break;
    case EMR_BEGINPATH:
      c.BeginPath();
      break;
    case EMR_ENDPATH:
      c.EndPath();
      break;
    case EMR_CLOSEFIGURE:
      c.CloseFigure();
      break;
    case EMR_FILLPATH:
      c.DrawPath(true, false);
      break;
    case EMR_STROKEANDFILLPATH:
      c.DrawPath(true, true);
      break;
    case EMR_STROKEPATH:
      c.DrawPath(false, true);
      break;
    case EMR_STRETCHDIBITS:
      StretchDibits(c, p);
      break;
    case EMR_EXTTEXTOUTW:
      ExtTextOut(c, p);
      break;
    default:
      break;
  }
}

// The frame is in hundredths of a millimetre; device and millimetres (all positive) give the
// reference device's resolution, by which the records' device units map onto the frame, and so onto
// a picture of the given size.
QTransform DeviceToPicture(const QRectF& frame, const MetafileReader& file, Size picture) {
  // The four header values were required to be positive, so none of these divisions is by zero.
  // For example, 1920 device pixels over 508 mm give pxX = 1920 / 50800.
  const double devW = file.S32(72), devH = file.S32(76);
  const double mmW = file.S32(80), mmH = file.S32(84);
  const double pxX = devW / (mmW * 100), pxY = devH / (mmH * 100);  // device pixels per 0.01 mm
  const QRectF frameDevice(frame.left() * pxX, frame.top() * pxY, frame.width() * pxX,
                           frame.height() * pxY);
  // QTransform applies the left factor first, so the frame's corner is moved to the origin before
  // scaling.
  return QTransform::fromTranslate(-frameDevice.left(), -frameDevice.top()) *
         QTransform::fromScale(picture.width / frameDevice.width(),
                               picture.height / frameDevice.height());
}

}  // namespace

Bitmap RenderEnhancedMetafile(const std::uint8_t* data, std::size_t size,
                              const ReductionFor& reduction) {
  const MetafileReader file(data, size);
  // The size is checked before any header field is read.
  if (size < kHeaderSize || EmfRecordType{file.U32(0)} != EMR_HEADER ||
      file.U32(40) != kSignature) {
    InvalidMetafile();
  }
  const QRectF frame =
      QRectF(QPointF(file.S32(24), file.S32(28)), QPointF(file.S32(32), file.S32(36))).normalized();
  // The device size and millimetre size, at 72 to 84, must all be positive.
  for (std::size_t deviceAndMillimetres = 72; deviceAndMillimetres < kHeaderSize;
       deviceAndMillimetres += 4) {
    if (file.S32(deviceAndMillimetres) <= 0) InvalidMetafile();
  }
  if (frame.isEmpty()) InvalidMetafile();
  const std::size_t handles = file.U16(56);
  // 2540 hundredths of a millimetre make an inch, so a frame 25400 wide gives 960 pixels at 96 per
  // inch, before DrawingSize applies reduction.
  const Size picture =
      DrawingSize(frame.width() * 96 / 2540, frame.height() * 96 / 2540, reduction);
  MetafileCanvas canvas(picture, DeviceToPicture(frame, file, picture), handles);
  std::size_t at = 0;
  // At least 8 bytes must remain for the type and size to be read.
  while (at + 8 <= size) {
    const EmfRecordType type{file.U32(at)};
    const std::size_t bytes = file.U32(at + 4);
    // Comparing with size - at cannot overflow; a size below 8 or not a multiple of 4 rejects the
    // whole file.
    if (bytes < 8 || bytes > size - at || bytes % 4) InvalidMetafile();
    if (type == EMR_EOF) break;
    // The record at 0 is the header, already read above, so it is not played.
    if (at > 0) PlayRecord(canvas, type, MetafileReader(data + at + 8, bytes - 8));
    at += bytes;
  }
  return canvas.Finish();
}

/*
 * Plays a Windows metafile onto a MetafileCanvas. Frame finds the picture's logical frame and
 * units per inch from the optional placeable header or the first window extent record.
 * RenderWindowsMetafile sizes the bitmap from that frame, points the window at the frame and the
 * viewport at the bitmap, then walks the records. Each record reaches PlayRecord as a reader over
 * its parameters only, so a field read past the record's end makes the file invalid. The small
 * readers decode the format's word order, where points and rectangles are stored backwards.
 */
#include <vector>

#include "players/picture/metafile/Metafile.h"
#include "players/picture/metafile/MetafileCanvas.h"
#include "players/picture/metafile/MetafileObjects.h"
#include "players/picture/metafile/MetafileReader.h"
#include "players/picture/metafile/MetafileRecords.h"

namespace {

using enum WmfRecordType;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22, kHeaderSize = 18;

// Points are stored y first; rectangles as bottom, right, top, left.
QPointF Point(const MetafileReader& r, std::size_t at) {
  return QPointF(r.S16(at + 2), r.S16(at));
}

QSizeF Extent(const MetafileReader& r) {
  return QSizeF(r.S16(2), r.S16(0));
}

QRectF Rect(const MetafileReader& r, std::size_t at) {
  return QRectF(QPointF(r.S16(at + 6), r.S16(at + 4)), QPointF(r.S16(at + 2), r.S16(at)));
}

QPolygonF Points(const MetafileReader& r, std::size_t at, std::size_t count) {
  // Checking the whole run first makes an oversized count fail before any memory is reserved.
  r.At(at, 4 * count);
  QPolygonF points;
  points.reserve(static_cast<qsizetype>(count));
  for (std::size_t i = 0; i < count; ++i) {
    points << QPointF(r.S16(at + 4 * i), r.S16(at + 4 * i + 2));
  }
  return points;
}

std::vector<QPolygonF> PolyPolygon(const MetafileReader& p) {
  const std::size_t n = p.U16(0);
  // The point counts come first, one word per polygon, and the points of all polygons follow them
  // in order; two polygons, for example, start their points at byte 6.
  std::size_t at = 2 + 2 * n;
  std::vector<QPolygonF> polygons;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t count = p.U16(2 + 2 * i);
    polygons.push_back(Points(p, at, count));
    at += 4 * count;
  }
  return polygons;
}

// A bitmap record: its destination and source rectangles, each stored as height, width, y, x
// and given by the offset of its x, then the packed bitmap at dib.
void Blit(MetafileCanvas& c, const MetafileReader& p, std::size_t dest, std::size_t source,
          std::size_t dib) {
  // Offsets count down from x: dest - 2 is y, dest - 4 the width and dest - 6 the height.
  c.Dib(p.From(dib), QRectF(p.S16(dest), p.S16(dest - 2), p.S16(dest - 4), p.S16(dest - 6)),
        QRectF(p.S16(source), p.S16(source - 2), p.S16(source - 4), p.S16(source - 6)));
}

// Plays one record; p holds its parameters (after size and function).
void PlayRecord(MetafileCanvas& c, WmfRecordType function, const MetafileReader& p) {
  switch (function) {
    case META_SETWINDOWORG:
      c.SetWindowOrg(Point(p, 0));
      break;
    case META_SETWINDOWEXT:
      c.SetWindowExt(Extent(p));
      break;
    case META_SETVIEWPORTORG:
      c.SetViewportOrg(Point(p, 0));
      break;
    case META_SETVIEWPORTEXT:
      c.SetViewportExt(Extent(p));
      break;
    case META_SETBKCOLOR:
      c.SetBkColor(p.Color(0));
      break;
    case META_SETBKMODE:
      c.SetBkOpaque(p.U16(0) == 2);
      break;
    case META_SETPOLYFILLMODE:
      c.SetWinding(p.U16(0) == 2);
      break;
    case META_SETTEXTCOLOR:
      c.SetTextColor(p.Color(0));
      break;
    case META_SAVEDC:
      c.Save();
      break;
    case META_RESTOREDC:
      c.Restore();
      break;
    case META_CREATEPENINDIRECT:
      c.AddObject(MakePen(p.U16(0), p.S16(2), p.Color(6)));
      break;
    case META_CREATEBRUSHINDIRECT:
      c.AddObject(MakeBrush(p.U16(0), p.Color(2), p.U16(6)));
      break;
    case META_CREATEFONTINDIRECT: {  // the face name fills the record from byte 18
      const MetafileReader face = p.From(18);
      c.AddObject(MakeFont(p.S16(0), p.S16(8), p.U8(10) != 0, p.U8(11) != 0,
                           Latin1Text(face, 0, face.Size())));
      break;
    }
    case META_CREATEPALETTE:  // objects played as placeholders, to keep the slots in step
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
      c.AddObject(QBrush(Qt::NoBrush));
      break;
    case META_SELECTOBJECT:
      c.SelectObject(p.U16(0));
      break;
    case META_DELETEOBJECT:
      c.DeleteObject(p.U16(0));
      break;
    case META_MOVETO:
      c.MoveTo(Point(p, 0));
      break;
    case META_LINETO:
      c.LineTo(Point(p, 0));
      break;
    case META_RECTANGLE:
      c.Rectangle(Rect(p, 0));
      break;
    case META_ELLIPSE:
      c.Ellipse(Rect(p, 0));
      break;
    case META_ROUNDRECT:
      c.RoundRect(Rect(p, 4), Extent(p));
      break;
    case META_POLYGON:
      c.PolyPolygon({Points(p, 2, p.U16(0))});
      break;
    case META_POLYLINE:
      c.Polyline(Points(p, 2, p.U16(0)), false);
      break;
    case META_POLYPOLYGON:
      c.PolyPolygon(PolyPolygon(p));
      break;
    case META_TEXTOUT: {  // length, text (padded to even), y, x
      const std::size_t n = p.U16(0);
      // The point follows the text rounded up to a whole word, so a length of 5 puts it at byte 2
      // + 6 = 8.
      c.Text(Point(p, 2 + ((n + 1) & ~std::size_t{1})), Latin1Text(p, 2, n));
      break;
    }
    case META_EXTTEXTOUT: {  // y, x, length, options, [rectangle], text
      // Either option bit in 0x0006 means an eight-byte rectangle sits before the text.
      const std::size_t at = (p.U16(6) & 0x0006) ? 16 : 8;
      c.Text(Point(p, 0), Latin1Text(p, at, p.U16(4)));
      break;
    }
    case META_STRETCHDIB:
      Blit(c, p, 20, 12, 22);
      break;
    case META_DIBSTRETCHBLT:
      Blit(c, p, 18, 10, 20);
      break;
    case META_DIBBITBLT:  // the source has the destination's size
      c.Dib(p.From(16), QRectF(p.S16(14), p.S16(12), p.S16(10), p.S16(8)),
            QRectF(p.S16(6), p.S16(4), p.S16(10), p.S16(8)));
      break;
    default:
      break;
  }
}

// The picture's frame in logical units and its units per inch: the placeable header's, or else
// the first window extent, in pixels. at is moved past the headers.
std::pair<QRectF, double> Frame(const MetafileReader& file, std::size_t& at) {
  QRectF window;
  double inch = 1440;
  if (file.Size() >= kPlaceableSize && file.U32(0) == kPlaceableKey) {
    window = QRectF(QPointF(file.S16(6), file.S16(8)), QPointF(file.S16(10), file.S16(12)));
    inch = file.U16(14) ? file.U16(14) : 1440;
    at = kPlaceableSize;
  }
  // The standard header must follow, with 9 in its second word, or the file is rejected.
  if (file.Size() < at + kHeaderSize || file.U16(at + 2) != 9) InvalidMetafile();
  at += kHeaderSize;
  // When no non-empty frame came from a placeable header, the records are scanned for the first
  // window extent, which then counts in pixels at 96 per inch.
  for (std::size_t scan = at; window.isEmpty() && scan + 6 <= file.Size();) {
    const std::size_t words = file.U32(scan);
    if (WmfRecordType{file.U16(scan + 4)} == META_SETWINDOWEXT) {
      window = QRectF(0, 0, file.S16(scan + 8), file.S16(scan + 6));
      inch = 96;
    }
    // A record shorter than its own head or longer than the file ends the scan, so it cannot loop
    // or jump past the end.
    if (words < 3 || words > file.Size() / 2) break;
    scan += 2 * words;
  }
  return {window.normalized(), inch};
}

}  // namespace

Bitmap RenderWindowsMetafile(const std::uint8_t* data, std::size_t size,
                             const ReductionFor& reduction) {
  const MetafileReader file(data, size);
  std::size_t at = 0;
  const auto [window, inch] = Frame(file, at);
  if (window.isEmpty()) InvalidMetafile();
  // The header's object count, read at byte 10 of it, sizes the object table.
  const std::size_t objects = file.U16(at - kHeaderSize + 10);
  // A placeable frame 2880 units wide at 1440 per inch, for example, gives 192 pixels before
  // reduction.
  const Size picture =
      DrawingSize(window.width() * 96 / inch, window.height() * 96 / inch, reduction);
  MetafileCanvas canvas(picture, QTransform(), objects);
  // The window is the frame and the viewport the whole bitmap, so the frame fills the picture
  // whatever its units.
  canvas.SetAnisotropic(true);
  canvas.SetWindowOrg(window.topLeft());
  canvas.SetWindowExt(window.size());
  canvas.SetViewportExt(QSizeF(picture.width, picture.height));
  while (at + 6 <= size) {
    const std::size_t bytes = std::size_t{2} * file.U32(at);
    const WmfRecordType function{file.U16(at + 4)};
    // The end record is checked before its size, so its size field is never judged.
    if (function == META_EOF) break;
    // Sizes are in 16-bit words; one below the six-byte head or beyond the file's end makes it
    // invalid.
    if (bytes < 6 || bytes > size - at) InvalidMetafile();
    PlayRecord(canvas, function, MetafileReader(data + at + 6, bytes - 6));
    at += bytes;
  }
  return canvas.Finish();
}

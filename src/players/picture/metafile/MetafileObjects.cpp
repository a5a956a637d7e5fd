/*
 * Turns the fields of object records into Qt pens, brushes and fonts, and reads the records' text
 * as Latin-1 or UTF-16 up to its first zero. Each function stands alone, and any read outside the
 * record makes the file invalid through the reader.
 */
#include "players/picture/metafile/MetafileObjects.h"

#include <algorithm>
#include <string>

namespace {

// Font heights beyond this many logical units are drawn at it.
constexpr std::int64_t kMaxFontHeight = std::int64_t{1} << 20;

}  // namespace

QPen MakePen(std::uint16_t style, double width, QColor color) {
  // Only the low four bits choose the style: 5 draws nothing, 0 to 4 pick a line pattern, and any
  // other value keeps the solid line QPen starts with.
  if ((style & 0x0F) == 5) return Qt::NoPen;  // PS_NULL
  QPen pen(color, width);
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine};
  const unsigned s = style & 0x0F;
  if (s < 5) pen.setStyle(kStyles[s]);
  return pen;
}

QBrush MakeBrush(std::uint32_t style, QColor color, std::uint32_t hatch) {
  if (style == 1) return Qt::NoBrush;  // BS_NULL
  if (style == 2) {                    // BS_HATCHED
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                  Qt::FDiagPattern, Qt::BDiagPattern,
                                                  Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(color, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
  }
  return QBrush(color);
}

QFont MakeFont(std::int64_t height, int weight, bool italic, bool underline, const QString& face) {
  QFont font(face.isEmpty() ? QStringLiteral("Sans Serif") : face);
  // A negative height is taken by its size, and zero becomes one pixel.
  font.setPixelSize(
      static_cast<int>(std::clamp<std::int64_t>(std::abs(height), 1, kMaxFontHeight)));
  font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

QString Latin1Text(const MetafileReader& r, std::size_t at, std::size_t n) {
  const std::uint8_t* text = r.At(at, n);
  // At checks all n bytes first, so a zero can end the text early but a record too short for n
  // still fails.
  const auto end = std::find(text, text + n, 0);
  return QString::fromLatin1(reinterpret_cast<const char*>(text), end - text);
}

QString Utf16Text(const MetafileReader& r, std::size_t at, std::size_t n) {
  std::u16string text;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = r.U16(at + 2 * i);
    if (c == 0) break;
    text.push_back(c);
  }
  return QString::fromStdU16String(text);
}

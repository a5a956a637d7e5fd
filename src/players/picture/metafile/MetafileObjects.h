#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "players/picture/metafile/MetafileReader.h"

// Pens, brushes and fonts from the fields of their records, and the records' text.
QPen MakePen(std::uint16_t style, double width, QColor color);
QBrush MakeBrush(std::uint32_t style, QColor color, std::uint32_t hatch);
QFont MakeFont(std::int64_t height, int weight, bool italic, bool underline, const QString& face);
// Text up to its first zero: n single-byte characters, or n UTF-16 characters at at.
QString Latin1Text(const MetafileReader& r, std::size_t at, std::size_t n);
QString Utf16Text(const MetafileReader& r, std::size_t at, std::size_t n);

#pragma once

#include <QColor>
#include <cstddef>
#include <cstdint>

#include "platform/Errors.h"

[[noreturn]] inline void InvalidMetafile() {
  throw EInvalidGraphic("Metafile is not valid");
}

// Little-endian reads inside one record; reading past its end makes the file invalid.
class MetafileReader {
 public:
  MetafileReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Size() const { return size_; }
  const std::uint8_t* At(std::size_t at, std::size_t n) const {
    if (at > size_ || n > size_ - at) InvalidMetafile();
    return data_ + at;
  }
  // The bytes from at to the end.
  MetafileReader From(std::size_t at) const { return {At(at, 0), size_ - at}; }
  std::uint8_t U8(std::size_t at) const { return *At(at, 1); }
  std::uint16_t U16(std::size_t at) const {
    const std::uint8_t* p = At(at, 2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::int16_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(std::size_t at) const {
    return std::uint32_t{U16(at)} | std::uint32_t{U16(at + 2)} << 16;
  }
  std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  // A colour stored as red, green, blue.
  QColor Color(std::size_t at) const {
    const std::uint8_t* p = At(at, 3);
    return QColor(p[0], p[1], p[2]);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

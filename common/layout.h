// Fixed byte layouts of stored images (product blocks, BIOS areas, firmware records): a
// field is an offset and a width inside an image of known size. A layout is a constexpr
// table of fields whose placement is checked at compile time, and the accessors below are
// the only way tool and simulator code reach an image's bytes by field, so no offset is
// restated as a bare number and no access leaves its image.
// Freestanding: usable by the DOS tools and by the simulated boards alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pit {

struct Field {
  uint16_t offset;
  uint16_t width;
  constexpr uint32_t end() const { return uint32_t{offset} + width; }
  constexpr bool Inside(uint32_t image_size) const { return width != 0 && end() <= image_size; }
};

// True when every field has a width, lies inside the image, and the fields follow one
// another in offset order without overlapping. Use in a static_assert next to the table.
template <size_t N>
constexpr bool FieldsInOrder(const Field (&fields)[N], uint32_t image_size) {
  uint32_t end = 0;
  for (const Field& f : fields) {
    if (!f.Inside(image_size) || f.offset < end) return false;
    end = f.end();
  }
  return true;
}

// True when every field has a width and lies inside the image (overlaps allowed: a table of
// views on the same bytes).
template <size_t N>
constexpr bool FieldsInside(const Field (&fields)[N], uint32_t image_size) {
  for (const Field& f : fields)
    if (!f.Inside(image_size)) return false;
  return true;
}

// A mutable view of one image. Every access is bounded by the image size: a field that does
// not fit reads as zeros and writes nothing (the tables' static_asserts keep that from
// happening in practice; the bound keeps a wrong table from becoming a stray write).
class ImageView {
 public:
  constexpr ImageView(uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {}

  uint8_t* data() const { return bytes_; }
  uint32_t size() const { return size_; }
  bool Fits(Field f) const { return f.Inside(size_); }

  // The field's first byte, or nullptr when it does not fit.
  uint8_t* At(Field f) const { return Fits(f) ? bytes_ + f.offset : nullptr; }

  uint8_t Byte(Field f) const { return Fits(f) ? bytes_[f.offset] : 0; }
  void SetByte(Field f, uint8_t value) const {
    if (Fits(f)) bytes_[f.offset] = value;
  }

  // Little-endian values of 2 and 4 bytes (firmware words and double words).
  uint16_t Get16(Field f) const {
    return f.width >= 2 && Fits(f) ? static_cast<uint16_t>(bytes_[f.offset] | bytes_[f.offset + 1] << 8)
                                   : 0;
  }
  uint32_t Get32(Field f) const {
    if (f.width < 4 || !Fits(f)) return 0;
    const uint8_t* p = bytes_ + f.offset;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  void Put16(Field f, uint16_t value) const {
    if (f.width < 2 || !Fits(f)) return;
    bytes_[f.offset] = static_cast<uint8_t>(value);
    bytes_[f.offset + 1] = static_cast<uint8_t>(value >> 8);
  }
  void Put32(Field f, uint32_t value) const {
    if (f.width < 4 || !Fits(f)) return;
    for (int i = 0; i < 4; ++i) bytes_[f.offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }

  // Copies the field's bytes out: at most `capacity` bytes; returns how many were copied.
  uint32_t CopyOut(Field f, void* to, uint32_t capacity) const {
    if (!Fits(f)) return 0;
    const uint32_t n = f.width < capacity ? f.width : capacity;
    auto* dest = static_cast<uint8_t*>(to);
    for (uint32_t i = 0; i < n; ++i) dest[i] = bytes_[f.offset + i];
    return n;
  }
  // Copies `length` bytes in (at most the field's width); the rest of the field is filled
  // with `fill`. Returns how many bytes of `from` were taken.
  uint32_t CopyIn(Field f, const void* from, uint32_t length, uint8_t fill) const {
    if (!Fits(f)) return 0;
    const uint32_t n = length < f.width ? length : f.width;
    const auto* src = static_cast<const uint8_t*>(from);
    for (uint32_t i = 0; i < n; ++i) bytes_[f.offset + i] = src[i];
    for (uint32_t i = n; i < f.width; ++i) bytes_[f.offset + i] = fill;
    return n;
  }
  void Fill(Field f, uint8_t value) const {
    if (!Fits(f)) return;
    for (uint32_t i = 0; i < f.width; ++i) bytes_[f.offset + i] = value;
  }

 private:
  uint8_t* bytes_;
  uint32_t size_;
};

// A view of an image held in a fixed array: ImageView image = ViewOf(aProductImage);
template <size_t N>
constexpr ImageView ViewOf(uint8_t (&bytes)[N]) {
  static_assert(N <= 0xFFFFFFFFu);
  return ImageView(bytes, static_cast<uint32_t>(N));
}

}  // namespace pit

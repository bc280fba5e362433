/*
 * Builds byte images out of values placed at the fields of a layout, and hands out single fields
 * as views of the stored bytes. The setters all end in the Set of one value, which checks field
 * and length before it copies, and they return the image so that calls can be chained.
 */
#include "pcsim/field_image.h"

#include <stdexcept>
#include <string>

namespace pcsim {

FieldValue::FieldValue(pit::Field f, std::string_view text, uint8_t pad_byte)
    : field(f), bytes(text.begin(), text.end()), pad(pad_byte) {}

FieldValue::FieldValue(pit::Field f, std::initializer_list<uint8_t> values) : field(f), bytes(values) {}

FieldValue::FieldValue(pit::Field f, std::span<const uint8_t> values)
    : field(f), bytes(values.begin(), values.end()) {}

FieldImage& FieldImage::Set(const FieldValue& v) {
  if (!View().Fits(v.field) || v.bytes.size() > v.field.width)
    throw std::logic_error("field at offset " + std::to_string(v.field.offset) + " (" +
                           std::to_string(v.field.width) + " bytes) cannot take " +
                           std::to_string(v.bytes.size()) + " bytes in an image of " +
                           std::to_string(bytes_.size()));
  View().CopyIn(v.field, v.bytes.data(), static_cast<uint32_t>(v.bytes.size()), v.pad);
  return *this;
}

FieldImage& FieldImage::Set(std::initializer_list<FieldValue> values) {
  for (const FieldValue& v : values) Set(v);
  return *this;
}

FieldImage& FieldImage::Fill(pit::Field f, uint8_t value) {
  // The value is as wide as the field, so the length check passes and no padding is needed.
  return Set(FieldValue(f, std::vector<uint8_t>(f.width, value)));
}

std::span<const uint8_t> FieldImage::Field(pit::Field f) const { return FieldBytes(bytes_, f); }

std::span<const uint8_t> FieldBytes(std::span<const uint8_t> image, pit::Field f) {
  // An image that ends before the field gives an empty span, since subspan past the end is
  // undefined.
  if (!f.Inside(static_cast<uint32_t>(image.size()))) return {};
  return image.subspan(f.offset, f.width);
}

}  // namespace pcsim

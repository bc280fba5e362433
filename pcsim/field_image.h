// Images of fixed layout by named fields (pit::Field of common/layout.h): the initial
// contents a preset stores, built from field -> value, and the field bytes a `pcsim show`
// decoder reads. A board keeps its layout as a table of named fields, checked at compile
// time, so no offset of it is restated as a bare number.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "common/layout.h"

namespace pcsim {

// A value for one field: a text, padded to the field's width, or bytes.
struct FieldValue {
  FieldValue(pit::Field f, std::string_view text, uint8_t pad = 0);
  FieldValue(pit::Field f, std::initializer_list<uint8_t> values);
  FieldValue(pit::Field f, std::span<const uint8_t> values);

  pit::Field field;
  std::vector<uint8_t> bytes;
  uint8_t pad = 0;  // fills the field after the value
};

class FieldImage {
 public:
  FieldImage(uint32_t size, uint8_t fill) : bytes_(size, fill) {}
  explicit FieldImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // A field outside the image or a value longer than its field is a mistake in the board's
  // tables: std::logic_error, so that it shows at the first build of the preset.
  FieldImage& Set(const FieldValue& value);
  FieldImage& Set(std::initializer_list<FieldValue> values);
  FieldImage& Fill(pit::Field f, uint8_t value);

  std::span<const uint8_t> Field(pit::Field f) const;
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() && { return std::move(bytes_); }

 private:
  pit::ImageView View() { return {bytes_.data(), static_cast<uint32_t>(bytes_.size())}; }
  std::vector<uint8_t> bytes_;
};

// The bytes of one field of a stored image; empty when the image is too short for it.
std::span<const uint8_t> FieldBytes(std::span<const uint8_t> image, pit::Field f);

}  // namespace pcsim

#include "pelm/datafile.h"

#include <cstddef>
#include <cstring>

#include "common/catalogue.h"
#include "common/items.h"
#include "common/text.h"
#include "pelm/platform_class.h"

namespace pelm {

namespace {

using pit::FeatureId;
using pit::ProductItems;

// Variants that carry a line.
constexpr uint8_t kInShort = 1 << 0;
constexpr uint8_t kInShortReport = 1 << 1;
constexpr uint8_t kInLong = 1 << 2;
constexpr uint8_t kInAll = kInShort | kInShortReport | kInLong;

constexpr size_t kNoField = static_cast<size_t>(-1);

// One line: its label and where its value lives. A text value is read up to `width`
// characters into the old buffer at `field` (capacity bytes; a terminated buffer keeps its
// last byte for the zero) and written up to its zero; a character value is the feature
// item's characters, read into old and new value.
struct DataLine {
  const char* label;
  FeatureId feature;  // character values
  size_t field;       // text values: offset of the old buffer in ProductItems, or kNoField
  size_t capacity;
  uint8_t width;
  bool terminated;
  uint8_t variants;
};

constexpr DataLine Chars(const char* label, FeatureId feature, uint8_t variants = kInAll) {
  return {label, feature, kNoField, 0, 0, false, variants};
}
constexpr DataLine Text(const char* label, size_t field, size_t capacity, uint8_t width,
                        uint8_t variants = kInAll, bool terminated = true) {
  return {label, FeatureId::kPCIDVersion, field, capacity, width, terminated, variants};
}

#define PELM_FIELD(member) offsetof(ProductItems, member), sizeof(ProductItems::member)

// Field widths of the readers. The PCID's width 26 is one more than its buffer keeps with
// its zero: a 26th character is read and dropped.
const DataLine kLines[kDataFileLines] = {
    Chars("Platform Revision :", FeatureId::kPlatformRevision),
    Text(" Serial Number :", PELM_FIELD(aOldSerialNumber), 10),
    Text(" Notebook Model :", PELM_FIELD(aOldNotebookModel), 32),
    Text(" GUID Number :", PELM_FIELD(aOldGUIDNumber), 16),
    Text(" UUID Number :", PELM_FIELD(aOldUUIDNumber), 32),
    Chars(" Keyboard Type :", FeatureId::kKeyboardType),
    Chars(" Channel ID Image Configuration :", FeatureId::kChannelIDImage),
    Text(" SKU Number :", PELM_FIELD(aOldSKUNumber), 12),
    Chars(" OS SKU :", FeatureId::kOSSKU),
    Chars(" Zoomdeck Mode :", FeatureId::kZoomdeckMode),
    Chars(" Wall Paper :", FeatureId::kWallPaper),
    Text(" CTO Localization Code :", PELM_FIELD(aOldCTOCode), 3),
    Chars(" Data Burning SW Version :", FeatureId::kBurningSWVersion),
    Chars(" WWAN Preferred Carrier for UNDP :", FeatureId::kWWANUNDP),
    Chars(" WWAN Internal Antenna Configuration :", FeatureId::kWWANConfig),
    Chars(" GPS Capable Antenna Configuration :", FeatureId::kGPSConfig),
    Chars(" Lumaplex Edition Configuration :", FeatureId::kLumaplexConfig),
    Chars(" ODD Configuration :", FeatureId::kODDConfig),
    Text(" Checksum :", PELM_FIELD(aOldChecksum), 2, kInLong, false),
    Text(" PCID :", PELM_FIELD(aOldDMIString), 26),
    Chars(" Win 7 Configuration :", FeatureId::kWIN7Config, kInLong),
    Chars(" Image ID :", FeatureId::kImageIDConfig, kInLong),
    Chars(" e-Star :", FeatureId::kEStar, kInLong),
    Text(" System Board CT Number :", PELM_FIELD(aOldCTNumber), 19, kInShort | kInLong),
    Text(" WLANID :", PELM_FIELD(aOldWLANID), 19, kInLong),
    Text(" BluetoothID :", PELM_FIELD(aOldBluetoothID), 19, kInLong),
    Text(" Warranty Start Date :", PELM_FIELD(aOldWarrantyStartDate), 8, kInLong),
};

#undef PELM_FIELD

constexpr uint8_t VariantBit(DataFileVariant v) {
  return v == DataFileVariant::kShort ? kInShort
         : v == DataFileVariant::kShortReport ? kInShortReport
                                              : kInLong;
}

char* FieldOf(ProductItems& items, const DataLine& line) {
  return reinterpret_cast<char*>(&items) + line.field;
}

// Every line is "label :value".
constexpr char kValueSeparator = ':';

void ReadLine(pit::TextReader& reader, ProductItems& items, const DataLine& line) {
  if (!reader.SkipPast(kValueSeparator)) return;
  if (line.field == kNoField) {
    pit::FeatureFields f;
    if (!pit::FeatureFieldsOf(items, line.feature, f)) return;
    for (uint8_t i = 0; i < f.width; ++i) {
      const int c = reader.GetChar();
      if (c == pit::TextReader::kEnd) return;
      *f.oldValue[i] = static_cast<char>(c);
      *f.newValue[i] = static_cast<char>(c);
    }
    return;
  }
  const size_t keep = line.terminated ? line.capacity - 1 : line.capacity;
  reader.GetText(FieldOf(items, line), line.width, keep, line.capacity);
}

}  // namespace

DataFileVariant VariantOfClass(uint8_t platformClass, bool report) {
  if (ClassTraits(platformClass).longDataFile) return DataFileVariant::kLong;
  return report ? DataFileVariant::kShortReport : DataFileVariant::kShort;
}

bool WriteDataFile(pit::TextWriter& writer, ProductItems& items, DataFileVariant variant) {
  for (const DataLine& line : kLines) {
    if (!(line.variants & VariantBit(variant))) continue;
    writer.Puts(line.label);
    if (line.field == kNoField) {
      pit::FeatureFields f;
      if (pit::FeatureFieldsOf(items, line.feature, f))
        for (uint8_t i = 0; i < f.width; ++i) writer.Write(f.oldValue[i], 1);
    } else {
      const char* field = FieldOf(items, line);
      writer.Write(field, line.terminated ? pit::BoundedLength(field, line.capacity) : line.capacity);
    }
    writer.Puts("\n");
  }
  return !writer.failed();
}

void ReadDataFileLines(pit::TextReader& reader, ProductItems& items, size_t first, size_t last) {
  for (size_t n = first; n <= last && n <= kDataFileLines; ++n) ReadLine(reader, items, kLines[n - 1]);
}

}  // namespace pelm

#include "pcsim/boards/pelm_block.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "pcsim/boards/pcid_text.h"
#include "pcsim/field_image.h"
#include "pcsim/show_format.h"

namespace pcsim {

using namespace pelm_block;

namespace {

struct ShownField {
  const char* label;
  pit::Field field;
  bool dmiForm;  // the DMI string form stores it too
};

constexpr ShownField kShownFields[] = {
    {"Serial Number", kSerialNumber, true},
    {"Notebook Model", kNotebookModel, true},
    {"GUID Number", kGuid, true},
    {"SKU Number", kSkuNumber, true},
    {"CTO Localization Code", kCtoCode, true},
    {"Platform Revision", kPlatformRevision, true},
    {"Checksum copy", kChecksumCopy, false},
    {"Keyboard Type", kKeyboardType, true},
    {"Channel ID", kChannelId, true},
    {"OS SKU", kOsSku, true},
    {"Zoomdeck Mode", kZoomdeckMode, true},
    {"Wall Paper", kWallPaper, true},
    {"Data Burning SW Version", kBurningSwVersion, true},
    {"WWAN UNDP carrier", kWwanUndp, true},
    {"WWAN antenna", kWwanAntenna, true},
    {"GPS antenna", kGpsAntenna, true},
    {"Lumaplex edition", kLumaplexEdition, true},
    {"ODD Configuration", kOddConfig, true},
    {"Win 7 Configuration", kWin7Config, false},
    {"WLAN FCC ID", kWlanFccId, false},
    {"Bluetooth FCC ID", kBluetoothFccId, false},
    {"Warranty Start Date", kWarrantyStartDate, false},
    {"Image ID", kImageId, false},
    {"e-Star Logo", kEStarLogo, false},
    {"System Board CT Number", kCtNumber, false},
    {"SKU Number (13)", kSkuNumber13, false},
};

// The sample feature items in PCID order (positions 7 to 22) with the fields that hold them.
// The DMI string form carries them up to ODD Configuration.
struct Feature {
  pit::Field field;
  const char* value;
};
// The order matters, because the values are joined as they stand to make the packed text. All 14
// give 16 characters; the first 11 give 13.
constexpr Feature kSampleFeatures[] = {
    {kKeyboardType, "0"}, {kChannelId, "01"},       {kOsSku, "2"},     {kZoomdeckMode, "4"},
    {kWallPaper, "0C"},   {kBurningSwVersion, "1"}, {kWwanUndp, "0"},  {kWwanAntenna, "0"},
    {kGpsAntenna, "0"},   {kLumaplexEdition, "1"},  {kOddConfig, "3"}, {kWin7Config, "2"},
    {kImageId, "0"},      {kEStarLogo, "0"},
};
constexpr size_t kDmiFormFeatures = 11;  // Keyboard Type to ODD Configuration
constexpr char kPcidTail[] = "00";       // positions 23 and 24
constexpr char kUnsetChecksum[] = "00";
constexpr std::array<uint8_t, 16> kSampleUuidBytes = {0x3F, 0x2A, 0x9C, 0x01, 0xD4, 0xE5, 0xB6, 0xA7,
                                                      0xC8, 0xD9, 0x00, 0x16, 0xD3, 0xA4, 0xB5, 0xC6};

std::string Text(const std::vector<uint8_t>& block, pit::Field f) {
  return QuotedText(FieldBytes(block, f), kZeroTerminatedText);
}

// Tells the two forms apart by content: 20 hex digits at the start mean text. The sample's raw
// bytes begin with 3Fh, the character '?', so they fail the test at once.
std::string Uuid(const std::vector<uint8_t>& block) {
  const auto text = FieldBytes(block, kUuidText);
  if (std::all_of(text.begin(), text.end(), [](uint8_t c) { return std::isxdigit(c) != 0; }))
    return Text(block, kUuid) + " (text form)";
  return HexBytes(FieldBytes(block, kUuidBytes)) + " (16 raw bytes)";
}

bool Every(const std::vector<uint8_t>& block, uint8_t value) {
  return std::all_of(block.begin(), block.end(), [value](uint8_t b) { return b == value; });
}

}  // namespace

void ShowPelmBlock(const std::vector<uint8_t>& block, std::ostream& out, std::string_view image, uint32_t base) {
  const auto line = [&](std::string_view label, const std::string& value, pit::Field field) {
    const ItemPlace place = PlaceOf(image, field, base);
    LabelledLine(out, label, value, image.empty() ? nullptr : &place);
  };
  if (block.size() < kSize) return;
  if (Every(block, 0xFF)) {
    out << "  (erased: every byte FFh)\n";
    return;
  }
  if (Every(block, 0x00)) {
    out << "  (cleared: every byte 00h)\n";
    return;
  }
  const auto version = FieldBytes(block, kPcidVersion);
  const bool dmi = std::equal(version.begin(), version.end(), kDmiFormVersion);
  line("form", dmi ? "DMI string (version 02)" : "PCID", kPcidVersion);
  line(dmi ? "DMI string" : "PCID", Text(block, dmi ? kDmiString : kPcid), dmi ? kDmiString : kPcid);
  line("UUID Number", Uuid(block), kUuid);
  for (const ShownField& f : kShownFields)
    if (!dmi || f.dmiForm) line(f.label, Text(block, f.field), f.field);
}

// Fields not set here stay FFh, as in erased flash. The revision must have three characters, or
// every later position in the packed text shifts. In the DMI form pcidVersion is ignored.
std::vector<uint8_t> PelmSampleBlock(const char* revision, const char* pcidVersion, bool dmiForm) {
  FieldImage b(kSize, 0xFF);
  b.Set({{kSerialNumber, "5CB0123456"},
         {kNotebookModel, "Notebook Model 4416"},
         {kGuid, "0123456789ABCDEF"},
         {kSkuNumber, "MR905KT#XQL"},
         {kCtoCode, "XQL"},
         {kPlatformRevision, revision}});
  // Image ID and e-Star Logo are the first two reserved bytes, "0" and "0" the others.
  if (!dmiForm) b.Set({kReservedBytes, "0000"});
  const size_t features = dmiForm ? kDmiFormFeatures : std::size(kSampleFeatures);
  // The PCID needs two placeholder characters so that the revision starts at position 4. The DMI
  // string has no checksum, and its 2 + 3 + 13 characters fill the 18-byte field.
  std::string pcid = dmiForm ? std::string(kDmiFormVersion) : std::string(pcidVersion) + kUnsetChecksum;
  pcid += revision;
  for (size_t i = 0; i < features; ++i) {
    b.Set({kSampleFeatures[i].field, kSampleFeatures[i].value});
    pcid += kSampleFeatures[i].value;
  }
  if (dmiForm) {
    b.Set({{kUuid, "3F2A9C01D4E5B6A7C8D9"}, {kDmiString, pcid}});
    return std::move(b).Take();
  }
  // The checksum needs the whole text, tail included, and the copy below is cut from the result.
  // For version 05 and revision 210 the characters add up to 1145, or 79h in 8 bits, so both
  // places hold 87.
  pcid = WithPcidChecksum(pcid + kPcidTail);
  b.Set({{kUuid, ""},
         {kUuidBytes, kSampleUuidBytes},
         {kChecksumCopy, pcid.substr(kPcidChecksumPosition, kPcidChecksum.width)},
         {kPcid, pcid},
         {kWlanFccId, "ZNX-WL2010"},
         {kBluetoothFccId, "ZNX-BT2010"},
         {kWarrantyStartDate, "20100315"},
         {kCtNumber, "1D1234RR5612AB"},
         {kSkuNumber13, "MR905KT#XQL"}});
  return std::move(b).Take();
}

}  // namespace pcsim

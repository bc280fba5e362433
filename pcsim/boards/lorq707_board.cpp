#include "pcsim/boards/lorq707_board.h"

#include <stdexcept>

#include "pcsim/board_options.h"
#include "pcsim/boards/pcid_text.h"
#include "pcsim/devices/system_timer.h"
#include "pcsim/field_image.h"
#include "pcsim/firmware/bios_keyboard.h"
#include "pcsim/machine.h"
#include "pcsim/nv_area.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

namespace area = lorq707_area;

std::vector<BoardOption> Options() {
  return {&lorq707_bios::kSignatureOption, &lorq707_bios::kWriteIgnoredOption, &SystemTimer::kChannel2StalledOption,
          &kTypedAheadOption};
}

// The two areas, and the firmware over them.
void Build(Machine& m) {
  auto& product = m.Own<NvArea>(m.storage(), kLorq707ProductArea, kLorq707AreaSize);
  auto& second = m.Own<NvArea>(m.storage(), kLorq707SecondArea, kLorq707AreaSize);
  lorq707_bios::Install(m, product, second);
  InstallBiosKeyboard(m);
}

// Text, Hex and Number share one signature so that the line table in Show can hold any of them as
// a function pointer.
std::string Text(std::span<const uint8_t> image, pit::Field f) {
  return QuotedText(FieldBytes(image, f), kZeroPaddedText);
}
std::string Hex(std::span<const uint8_t> image, pit::Field f) { return HexBytes(FieldBytes(image, f)); }
std::string Number(std::span<const uint8_t> image, pit::Field f) {
  // Shows the first byte only, so a field of several bytes needs Hex instead.
  return Format("%02X", FieldBytes(image, f)[0]);
}

void Show(Machine& m, std::ostream& out) {
  const std::vector<uint8_t>& a = m.storage().Image(kLorq707ProductArea);
  const std::vector<uint8_t>& b = m.storage().Image(kLorq707SecondArea);
  uint8_t signature[lorq707_bios::kSignatureBytes] = {};
  m.memory().Read(lorq707_bios::kSignatureAddress, signature, lorq707_bios::kSignatureBytes);
  out << "Board signature: " << QuotedText(signature, kZeroTerminatedText)
      << "\nProduct-information area (INT 15h 5F01h/5F04h):\n";
  constexpr size_t kColumn = 34;
  const struct {
    const char* label;
    pit::Field field;
    std::string (*value)(std::span<const uint8_t>, pit::Field);
  } kLines[] = {
      {"Serial Number", area::kSerialNumber, Text},
      {"MAC Address", area::kMacAddress, Hex},
      {"System Board CT Number", area::kCtNumber, Text},
      {"  as spaced form (70h-82h)", area::kSpacedCtNumber, Text},
      {"PCID version", area::kPcidVersion, Text},
      {"PCID checksum", area::kPcidChecksum, Number},
      {"Platform Revision", area::kPlatformRevision, Text},
      {"Keyboard Type", area::kKeyboardType, Number},
      {"Channel ID Image Configuration", area::kChannelId, Number},
      {"OS SKU", area::kOsSku, Number},
      {"Zoomdeck Mode bytes F6h F7h", pit::Field{0xF6, 2}, Hex},
      {"Lumaplex Edition (FDh)", area::kLumaplex, Number},
      {"Wall Paper", area::kWallPaper, Number},
      {"Data Burning SW Version", area::kBurningSw, Number},
      {"WWAN Preferred Carrier", area::kWwanCarrier, Number},
      {"WWAN Internal Antenna", area::kWwanAntenna, Number},
      {"GPS Capable Antenna", area::kGps, Number},
      {"ODD Configuration", area::kOdd, Number},
      {"Win 7 Configuration", area::kWin7, Number},
      {"Image ID", area::kImageId, Number},
      {"e-Star Logo", area::kEStar, Number},
      {"Warranty Start Date", area::kWarrantyStartDate, Hex},
      {"CTO Localization Code", area::kCtoCode, Text},
      {"GUID", area::kGuid, Hex},
      {"UUID", area::kUuid, Hex},
      {"Asset tag", area::kAssetTag, Text},
      {"SKU Number", area::kSkuNumber, Text},
      {"Notebook Model", area::kNotebookModel, Text},
  };
  for (const auto& line : kLines) {
    const ItemPlace place = PlaceOf(kLorq707ProductArea, line.field);
    ColumnLine(out, line.label, line.value(a, line.field), kColumn, &place);
  }
  out << "Second area (INT 15h 5F05h):\n";
  const ItemPlace second = PlaceOf(kLorq707SecondArea, area::kSecondWarrantyStartDate);
  ColumnLine(out, "Warranty Start Date", Hex(b, area::kSecondWarrantyStartDate), kColumn, &second);
}

// --- presets

uint8_t DigitValue(char c) {
  // Only capital letters count as hex digits. A wrong digit is a mistake in the preset settings,
  // hence a logic_error and not the MachineError used for profiles.
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  throw std::logic_error(std::string("lorq707 preset: not a hex digit: ") + c);
}
uint8_t PairValue(const std::string& t, size_t at) {
  // "1F" gives 1 * 16 + 15 = 31. If the text ends after the first digit, the terminating zero is
  // read as the second one and DigitValue throws.
  return static_cast<uint8_t>(DigitValue(t[at]) * 16 + DigitValue(t[at + 1]));
}
std::vector<uint8_t> HexText(const std::string& t) {
  std::vector<uint8_t> bytes;
  // Takes whole pairs only; a single digit left at the end is dropped without an error.
  for (size_t i = 0; i + 1 < t.size(); i += 2) bytes.push_back(PairValue(t, i));
  return bytes;
}

// The Zoomdeck Mode digit as its three bytes, the Lumaplex digit as FDh (edition codes 01h,
// 11h, 21h; only in modes 4 and 5).
void SetZoomdeck(FieldImage& image, char mode, char edition) {
  // Mode 3 sets both flag bytes, modes 1 and 5 only the first, other modes neither. Modes 1 and 5
  // therefore differ only in the edition byte, as do modes 0 and 4.
  const bool first = mode == '1' || mode == '3' || mode == '5';
  const bool second = mode == '3';
  const bool lumaplex = mode == '4' || mode == '5';
  constexpr uint8_t kEditions[] = {0x01, 0x11, 0x21};
  // The remainder keeps the index inside the three codes: edition digit 4 gives 4 % 3 = 1, code
  // 11h. In other modes the edition digit is not looked at, and FDh is zero.
  image.Set({{area::kZoomdeck1, {static_cast<uint8_t>(first)}},
             {area::kZoomdeck2, {static_cast<uint8_t>(second)}},
             {area::kLumaplex, {lumaplex ? kEditions[DigitValue(edition) % 3] : uint8_t{0}}}});
}

// Turns the 14 characters into 19 by adding five spaces, which fills 70h-82h exactly:
// "ABCDEFGHIJKLMN" becomes "A BCDE FG HI JK LMN". The returned pointer refers to `out`, which must
// stay alive and unchanged while it is used.
const char* SpacedCt(const std::string& ct, std::string& out) {
  // C AAAA RR SS WW XXX
  out = ct.substr(0, 1) + " " + ct.substr(1, 4) + " " + ct.substr(5, 2) + " " + ct.substr(7, 2) + " " +
        ct.substr(9, 2) + " " + ct.substr(11, 3);
  return out.c_str();
}

struct GroupPreset {
  const char* name;
  const char* description;
  Lorq707PresetSettings settings;
};

// Sets the four items that tell the groups apart; the other members keep the defaults of
// Lorq707PresetSettings.
Lorq707PresetSettings Settings(const char* description, const char* signature, const char* version,
                               const char* revision) {
  Lorq707PresetSettings s;
  s.description = description;
  s.signature = signature;
  s.pcid_version = version;
  s.platform_revision = revision;
  return s;
}

// Built at the first call and not changed afterwards, so references to its entries stay valid
// until the program ends.
const std::vector<GroupPreset>& GroupPresets() {
  static const std::vector<GroupPreset> presets = [] {
    std::vector<GroupPreset> p = {
        {"lorq707-group-a", "group A board, short PCID (version 01)", Settings("lorq707 group A board", "30A", "01", "100")},
        {"lorq707-group-b", "group B board at revision 310, PCID 03", Settings("lorq707 group B board", "31A", "03", "310")},
        {"lorq707-group-c", "group C board at revision 140, PCID 04", Settings("lorq707 group C board", "31C", "04", "140")},
        {"lorq707-group-d", "group D board at revision 11A, PCID 04", Settings("lorq707 group D board", "31D", "04", "11A")},
        {"lorq707-group-e", "group E board at revision 120, PCID 04", Settings("lorq707 group E board", "32A", "04", "120")},
        {"lorq707-group-f", "group F board at revision 110, PCID 03", Settings("lorq707 group F board", "32E", "03", "110")},
        {"lorq707-group-g", "group G board at revision 110, PCID 04", Settings("lorq707 group G board", "33A", "04", "110")},
        {"lorq707-group-h", "group H board at revision 110, PCID 04", Settings("lorq707 group H board", "33C", "04", "110")},
        {"lorq707-group-i", "group I board (UUID from the serial number)", Settings("lorq707 group I board", "33D", "04", "110")},
        {"lorq707-group-j", "group J board at revision 210, PCID 04", Settings("lorq707 group J board", "34A", "04", "210")},
        {"lorq707-group-k", "group K board with WWAN items", Settings("lorq707 group K board", "35A", "04", "110")},
        {"lorq707-group-l", "group L board at revision 11A, PCID 05", Settings("lorq707 group L board", "35C", "05", "11A")},
        {"lorq707-group-m", "group M board at revision 120, CT number in the old spaced form",
         Settings("lorq707 group M board", "35D", "05", "120")},
        {"lorq707-group-n", "group N board at revision 110, PCID 05 (the default)", Settings("lorq707 group N board", "361", "05", "110")},
        {"lorq707-group-o", "group O board at revision 110, PCID 04", Settings("lorq707 group O board", "368", "04", "110")},
        {"lorq707-group-p", "group P board with WWAN items", Settings("lorq707 group P board", "36A", "05", "110")},
        {"lorq707-group-q", "group Q board, warranty date in the second area", Settings("lorq707 group Q board", "36B", "05", "100")},
        {"lorq707-group-r", "group R board, warranty date in the second area", Settings("lorq707 group R board", "370", "05", "200")},
        {"lorq707-group-s", "group S board, WWAN items, warranty date in the second area",
         Settings("lorq707 group S board", "3A0", "05", "210")},
        {"lorq707-group-r-prefix", "group R board matched by a signature prefix (38?)",
         Settings("lorq707 group R board (prefix signature)", "38Z", "05", "200")},
        {"lorq707-no-group", "a board of this family that no group names", Settings("lorq707 board of no group", "2FF", "04", "110")},
    };
    // Adds the items Settings has no parameter for. The entries are picked by name, so renaming a
    // preset above means changing its name here too.
    for (GroupPreset& g : p) {
      // A std::string, so that the comparisons below test the characters and not the addresses of
      // two literals.
      const std::string name = g.name;
      if (name == "lorq707-group-m") g.settings.ct_spaced = true;
      if (name == "lorq707-group-q" || name == "lorq707-group-r" || name == "lorq707-group-s" ||
          name == "lorq707-group-r-prefix")
        g.settings.second_warranty = {0x20, 0x11, 0x06, 0x15};
    }
    return p;
  }();
  return presets;
}

}  // namespace

// Encodes the settings into an image of the product area. The 16 feature characters go two ways:
// decoded into separate bytes, and as text into the PCID from which the checksum is taken, so the
// stored checksum agrees with the stored items.
std::vector<uint8_t> Lorq707ProductArea(const Lorq707PresetSettings& s) {
  const std::string& f = s.features;
  // The indexes into the features, up to f[15], and the cuts in SpacedCt rely on these lengths.
  if (f.size() != 16 || s.pcid_version.size() != 2 || s.platform_revision.size() != 3 || s.ct.size() != 14)
    throw std::logic_error("lorq707 preset: wrong item lengths");
  FieldImage image(kLorq707AreaSize, 0);
  image.Set({{area::kSerialNumber, s.serial, ' '},
             {area::kMacAddress, HexText(s.mac)},
             {area::kNotebookModel, s.model, ' '},
             {area::kSkuNumber, s.sku, ' '},
             {area::kCtoCode, s.cto, ' '},
             {area::kPcidVersion, s.pcid_version},
             {area::kPlatformRevision, s.platform_revision},
             {area::kWarrantyStartDate, std::span<const uint8_t>(s.warranty)},
             {area::kGuid, {0x4C, 0x51, 0x37, 0x30, 0x37, 0x00, 0x00, 0x01}},
             {area::kUuid, {0x5C, 0xB0, 0x21, 0x7A, 0x9E, 0x34, 0x11, 0xD8, 0x80, 0x01, 0x00, 0x1F, 0x16,
                            0xA2, 0xB3, 0xC4}}});
  // Only one of the two CT number forms is written; the other field is not filled in.
  if (s.ct_spaced) {
    // Declared outside the Set call because SpacedCt returns a pointer into it.
    std::string spaced;
    image.Set({area::kSpacedCtNumber, SpacedCt(s.ct, spaced)});
  } else {
    image.Set({area::kCtNumber, s.ct, ' '});
  }
  // Here f[0] is the keyboard type, stored as 2 for "1" and 0 otherwise. The Channel ID takes f[1]
  // and f[2] and the wallpaper f[5] and f[6] as hex pairs, so "1F" is stored as 1Fh. The rest are
  // single digits, except f[4] and f[11], which are left to SetZoomdeck.
  image.Set({{area::kKeyboardType, {static_cast<uint8_t>(f[0] == '1' ? 2 : 0)}},
             {area::kChannelId, {PairValue(f, 1)}},
             {area::kOsSku, {DigitValue(f[3])}},
             {area::kWallPaper, {PairValue(f, 5)}},
             {area::kBurningSw, {DigitValue(f[7])}},
             {area::kWwanCarrier, {DigitValue(f[8])}},
             {area::kWwanAntenna, {DigitValue(f[9])}},
             {area::kGps, {DigitValue(f[10])}},
             {area::kOdd, {DigitValue(f[12])}},
             {area::kWin7, {DigitValue(f[13])}},
             {area::kImageId, {DigitValue(f[14])}},
             {area::kEStar, {DigitValue(f[15])}}});
  SetZoomdeck(image, f[4], f[11]);
  // The text has 2 + 2 + 3 + 16 + 2 = 25 characters. The first "00" holds the place after the
  // version; the checksum is read back from the finished text as two hex digits and stored as one
  // byte.
  const std::string pcid = WithPcidChecksum(s.pcid_version + "00" + s.platform_revision + f + "00");
  image.Set({area::kPcidChecksum, {PairValue(pcid, kPcidChecksumPosition)}});
  return std::move(image).Take();
}

MachineSetup Lorq707MachineSetup(const Lorq707PresetSettings& s) {
  MachineSetup setup;
  setup.profile.board = kLorq707Board;
  setup.profile.description = s.description;
  setup.profile.firmware[lorq707_bios::kSignatureOption.name] = s.signature;
  setup.images[kLorq707ProductArea] = Lorq707ProductArea(s);
  FieldImage second(kLorq707AreaSize, 0);
  if (!s.second_warranty.empty())
    second.Set({area::kSecondWarrantyStartDate, std::span<const uint8_t>(s.second_warranty)});
  setup.images[kLorq707SecondArea] = std::move(second).Take();
  return setup;
}

// The reference points into the static table, so a caller that wants to vary a preset has to copy
// the settings first. An unknown name throws.
const Lorq707PresetSettings& Lorq707Preset(const std::string& name) {
  for (const GroupPreset& g : GroupPresets())
    if (name == g.name) return g.settings;
  throw std::logic_error("no lorq707 preset " + name);
}

namespace {

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = [] {
    std::vector<Preset> p;
    p.reserve(GroupPresets().size());
    for (const GroupPreset& g : GroupPresets())
      p.push_back({g.name, g.description, [&g] { return Lorq707MachineSetup(g.settings); }});
    return p;
  }();
  return presets;
}

}  // namespace

BoardFamily Lorq707Family() {
  BoardFamily family;
  family.board = kLorq707Board;
  family.summary = "lorq707 notebooks: two 256-byte BIOS areas on INT 15h 5F01h/5F04h/5F05h, signature at FFFC0h";
  family.images = {{kLorq707ProductArea, kLorq707AreaSize}, {kLorq707SecondArea, kLorq707AreaSize}};
  family.options = Options();
  family.build = Build;
  family.show = Show;
  family.presets = Presets;
  return family;
}

}  // namespace pcsim

#include "pelm/item_commands.h"

#include "common/catalogue.h"
#include "common/pcid_pack.h"
#include "common/text.h"
#include "pelm/bios_path.h"
#include "pelm/ec_path.h"
#include "pelm/command_text.h"
#include "pelm/flash_path.h"
#include "pelm/catalogue_texts.h"
#include "pelm/platform_class.h"

namespace pelm {

namespace {

using pit::FeatureId;
using pit::ProductItems;

constexpr char kTableWordPrefix[] = "/T:";
constexpr char kItemWordPrefix[] = "/I:";
constexpr size_t kPrefixLength = 3;
// Numbers stop growing here: any larger one is out of range as well, however long the word.
constexpr int kNumberCeiling = 1000;

// "/X:" with the letter in either case.
bool HasPrefix(const char* word, const char* prefix) { return pit::StartsWith(word, prefix, true); }

// A decimal number (leading zeros allowed) and nothing else; -1 otherwise.
int ParseNumber(const char* digits) {
  int value = 0;
  size_t n = 0;
  for (; digits[n] != '\0'; ++n) {
    if (digits[n] < '0' || digits[n] > '9') return -1;
    value = value * 10 + (digits[n] - '0');
    if (value > kNumberCeiling) value = kNumberCeiling;
  }
  return n == 0 ? -1 : value;
}

// ---------------------------------------------------------------------------------------
// Table 1

// One buffer of the items, as a plain function the tables can hold.
template <auto Member>
char* BufferOf(ProductItems& it) {
  return it.*Member;
}

template <size_t N>
constexpr uint8_t BufferSize(char (ProductItems::*)[N]) {
  return static_cast<uint8_t>(N);
}

struct IdentityRow {
  // The read line; nullptr where the catalogue's label of the item is the read line itself
  // (the items without a PELM screen, and the CT Number).
  const char* readFormat;
  uint8_t width;  // characters a command-line value gives
  // Old and new copy and their size; none for the items with their own handling (UUID,
  // PCID).
  char* (*oldValue)(ProductItems&) = nullptr;
  char* (*newValue)(ProductItems&) = nullptr;
  uint8_t size = 0;
};

template <auto Old, auto New>
constexpr IdentityRow Buffered(const char* readFormat, size_t width) {
  static_assert(BufferSize(Old) == BufferSize(New));
  return {readFormat, static_cast<uint8_t>(width), BufferOf<Old>, BufferOf<New>, BufferSize(Old)};
}

// Indexed by /T:1 item - 1. The CT Number line has no line end.
constexpr IdentityRow kIdentityRows[kIdentityTableItems] = {
    Buffered<&ProductItems::aOldSerialNumber, &ProductItems::aNewSerialNumber>(
        " Serial Number : %s\n", pit::kSerialNumberLength),
    Buffered<&ProductItems::aOldNotebookModel, &ProductItems::aNewNotebookModel>(
        " Notebook Model : %s\n", pit::kNotebookModelLength),
    Buffered<&ProductItems::aOldGUIDNumber, &ProductItems::aNewGUIDNumber>(
        nullptr, pit::kGUIDNumberLength),
    {" UUID Number : %s\n", pit::kUUIDFieldLength},
    // All 13 characters are cleared, so nothing of a longer earlier SKU survives in the
    // 13-character copy of the block.
    Buffered<&ProductItems::aOldSKUNumber, &ProductItems::aNewSKUNumber>(
        " SKU Number : %s\n", pit::kSKUNumberCommandLength),
    Buffered<&ProductItems::aOldCTOCode, &ProductItems::aNewCTOCode>(
        " CTO Localization Code : %s\n", pit::kCTOCodeLength),
    Buffered<&ProductItems::aOldCTNumber, &ProductItems::aNewCTNumber>(
        nullptr, pit::kCTNumberLength),
    {" PCID                  : %s\n", pit::kPcidLength},
    Buffered<&ProductItems::aOldWLANID, &ProductItems::aNewWLANID>(
        nullptr, pit::kWLANIDLength),
    Buffered<&ProductItems::aOldBluetoothID, &ProductItems::aNewBluetoothID>(
        nullptr, pit::kBluetoothIDLength),
    Buffered<&ProductItems::aOldWarrantyStartDate, &ProductItems::aNewWarrantyStartDate>(
        nullptr, pit::kWarrantyStartDateLength),
};

const IdentityRow& IdentityRowOf(int item) { return kIdentityRows[item - 1]; }

// The value word "clear" ends a Warranty Start Date; "clear" alone stores an empty date.
constexpr char kClearDateWord[] = "clear";
constexpr size_t kClearDateWordLength = sizeof kClearDateWord - 1;

bool StartsWithClear(const char* text) {
  for (size_t i = 0; i < kClearDateWordLength; ++i) {
    if (text[i] != kClearDateWord[i]) return false;
  }
  return true;
}

void vWriteWarrantyStartDate(PelmState& s, const char* value) {
  ProductItems& it = s.items;
  // Classes 0 and 3 keep the date in a flash page of its own, which is cleared; the value
  // and the block are left alone.
  if (ClassTraits(it.bCheckPlatform).warrantyPage) {
    vWritetoVGWarrantyStartDate(s);
    return;
  }
  ClearText(it.aOldWarrantyStartDate, sizeof it.aOldWarrantyStartDate);
  ClearText(it.aNewWarrantyStartDate, sizeof it.aNewWarrantyStartDate);
  for (size_t i = 0; i < pit::kWarrantyStartDateLength; ++i) {
    if (value[i] == '\0' || StartsWithClear(value + i)) break;
    it.aOldWarrantyStartDate[i] = value[i];
    it.aNewWarrantyStartDate[i] = value[i];
  }
  if (s.int15Support) {
    vWritetoWarrantyStartDateINT15(s);
    vWritetoSPIRomINT15(s);
  } else {
    vWritetoSPIRom(s);
  }
}

WriteOutcome vWriteIdentity(PelmState& s, int item, const char* value) {
  switch (item) {
    case kItemUUIDNumber:
      // The value is not used: the command line has no way to give raw UUID bytes.
      if (!vGenerateCommandLineUUID(s)) return WriteOutcome::kPciFailure;
      vWriteBlock(s);
      return WriteOutcome::kSilent;
    case kItemPCID:
      vCopyPCIDValue(s.items, value);
      vUnpackPCIDValue(s.items);
      vWriteBlock(s);
      return WriteOutcome::kPrintsOk;
    case kItemWarrantyStartDate:
      vWriteWarrantyStartDate(s, value);
      return WriteOutcome::kPrintsOk;
    default:
      break;
  }
  vCopyIdentityValue(s.items, item, value);
  vWriteBlock(s);
  const bool silent =
      item == kItemSerialNumber || item == kItemNotebookModel || item == kItemSKUNumber;
  return silent ? WriteOutcome::kSilent : WriteOutcome::kPrintsOk;
}

bool vCompareIdentity(PelmState& s, int item, const char* value) {
  ProductItems& it = s.items;
  if (item == kItemUUIDNumber) {
    return TextMatches(value, it.aOldUUIDNumber, sizeof it.aOldUUIDNumber);
  }
  if (item == kItemPCID) {
    if (DmiFormClass(it.bCheckPlatform)) {
      // The DMI string is its 18 characters: the BIOS-service read brings the whole PCID
      // field, whose bytes after the string the class 0 write never touches.
      return TextMatches(value, it.aOldDMIString, pit::kDmiStringLength);
    }
    // The stored PCID with "00" in place of its checksum.
    pit::vBuildComparePCID(it);
    return TextMatches(value, it.aComparePCID, sizeof it.aComparePCID);
  }
  const IdentityBuffers b = IdentityBuffersOf(it, item);
  return TextMatches(value, b.oldValue, b.size);
}

void vReadIdentity(PelmState& s, pit::StdOut& out, int item) {
  ProductItems& it = s.items;
  const char* text = nullptr;
  switch (item) {
    case kItemUUIDNumber:
      if (ClassTraits(it.bCheckPlatform).binaryUuid) {
        pit::displayTamskUUID(it, it.aOldUUIDNumber);
        text = it.aTempUUIDNumber;
      } else {
        text = it.aOldUUIDNumber;
      }
      break;
    case kItemPCID:
      text = it.aOldDMIString;
      break;
    default:
      text = IdentityBuffersOf(it, item).oldValue;
      break;
  }
  const char* format = IdentityRowOf(item).readFormat;
  if (!format) format = IdentityByCommandItem(item)->screenLabel;
  out.Printf(format, text);
}

// ---------------------------------------------------------------------------------------
// Table 2

struct FeatureRow {
  FeatureId id;
  const char* readFormat;  // one "%c" per character of the item
};

// Indexed by /T:2 item - 1.
constexpr FeatureRow kFeatureRows[kFeatureTableItems] = {
    {FeatureId::kPCIDVersion, " Version : %c%c\n"},
    {FeatureId::kPlatformRevision, " Platform Revision : %c%c%c\n"},
    {FeatureId::kKeyboardType, " Keyboard Type : %c\n"},
    {FeatureId::kChannelIDImage, " Channel ID Image Configuration : %c%c\n"},
    {FeatureId::kOSSKU, " OS SKU : %c\n"},
    {FeatureId::kZoomdeckMode, " Zoomdeck Mode : %c\n"},
    {FeatureId::kWallPaper, " Wall Paper : %c%c\n"},
    {FeatureId::kBurningSWVersion, " Data Burning SW Version : %c\n"},
    {FeatureId::kWWANUNDP, " WWAN Preferred Carrier for UNDP : %c\n"},
    {FeatureId::kWWANConfig, " WWAN Internal Antenna : %c\n"},
    {FeatureId::kGPSConfig, " GPS Capable Antenna : %c\n"},
    {FeatureId::kLumaplexConfig, " Lumaplex Edition : %c\n"},
    {FeatureId::kODDConfig, " ODD Configuration : %c\n "},
    {FeatureId::kWIN7Config, " Win 7 Configuration : %c\n "},
    {FeatureId::kImageIDConfig, " Image ID : %c\n "},
    {FeatureId::kEStar, " e-Star Logo : %c\n "},
};

constexpr uint8_t kVersionWidth = 2;
constexpr char kComparedVersion[] = "02";  // /T:2 /I:1 /c compares with this fixed text

// Where an item's characters sit in the stored string of the form in use; width 0 when
// the form has none. The DMI string has no Win 7 field: that read shows the zero byte that
// follows the 18 characters.
pit::PcidField StringFieldOf(const pit::PcidLayout& layout, FeatureId id) {
  if (id == FeatureId::kPCIDVersion) {
    return {id, static_cast<uint8_t>(pit::kPcidVersionPos), kVersionWidth};
  }
  if (const pit::PcidField* f = pit::FindPcidField(layout, id)) return *f;
  if (&layout == &pit::kDmiStringLayout && id == FeatureId::kWIN7Config) {
    return {id, static_cast<uint8_t>(pit::kDmiStringLength), 1};
  }
  return {id, 0, 0};
}

void vReadFeature(PelmState& s, pit::StdOut& out, int item) {
  const FeatureRow& row = kFeatureRows[item - 1];
  const pit::PcidField f = StringFieldOf(LayoutOfClass(s.items.bCheckPlatform), row.id);
  const char* c = s.items.aOldDMIString + f.position;
  switch (f.width) {
    case 1:
      out.Printf(row.readFormat, c[0]);
      break;
    case 2:
      out.Printf(row.readFormat, c[0], c[1]);
      break;
    case 3:
      out.Printf(row.readFormat, c[0], c[1], c[2]);
      break;
    default:
      break;  // only the leading line end
  }
}

// Takes `width` characters of the value as given; past its end the characters are zero
// bytes, so a short value never reads beyond the word.
char ValueChar(const char* value, size_t index) {
  for (size_t i = 0; i < index; ++i) {
    if (value[i] == '\0') return '\0';
  }
  return value[index];
}

WriteOutcome vWriteFeature(PelmState& s, int item, const char* value) {
  ProductItems& it = s.items;
  const FeatureId id = kFeatureRows[item - 1].id;
  if (id == FeatureId::kPCIDVersion) {
    for (size_t i = 0; i < kVersionWidth; ++i) {
      it.aOldDMIString[pit::kPcidVersionPos + i] = ValueChar(value, i);
    }
  } else {
    pit::FeatureFields fields;
    if (pit::FeatureFieldsOf(it, id, fields)) {
      for (uint8_t i = 0; i < fields.width; ++i) {
        *fields.oldValue[i] = ValueChar(value, i);
        *fields.newValue[i] = ValueChar(value, i);
      }
    }
  }
  vWriteBlock(s);
  return WriteOutcome::kPrintsOk;
}

bool vCompareFeature(PelmState& s, int item, const char* value) {
  ProductItems& it = s.items;
  const FeatureId id = kFeatureRows[item - 1].id;
  if (id == FeatureId::kPCIDVersion) return TextMatches(value, kComparedVersion, sizeof kComparedVersion);
  if (id == FeatureId::kPlatformRevision) {
    return TextMatches(value, it.aOldPlatformRevision, sizeof it.aOldPlatformRevision);
  }
  pit::vFillTextForms(it);
  pit::FeatureFields fields;
  if (!pit::FeatureFieldsOf(it, id, fields) || fields.textForm == nullptr) return false;
  return TextMatches(value, fields.textForm, static_cast<size_t>(fields.width) + 1);
}

}  // namespace

bool ParseTableWord(const char* word, int& table) {
  if (!HasPrefix(word, kTableWordPrefix)) return false;
  const int n = ParseNumber(word + kPrefixLength);
  if (n != kIdentityTable && n != kFeatureTable) return false;
  table = n;
  return true;
}

bool ParseItemWord(const char* word, int table, int& item) {
  if (!HasPrefix(word, kItemWordPrefix)) return false;
  const int n = ParseNumber(word + kPrefixLength);
  const int last = table == kIdentityTable ? kIdentityTableItems : kFeatureTableItems;
  if (n < 1 || n > last) return false;
  item = n;
  return true;
}

void vReadItem(PelmState& s, pit::StdOut& out, int table, int item) {
  out.Printf("\n");
  if (table == kIdentityTable) {
    vReadIdentity(s, out, item);
  } else {
    vReadFeature(s, out, item);
  }
}

WriteOutcome vWriteItem(PelmState& s, int table, int item, const char* value) {
  return table == kIdentityTable ? vWriteIdentity(s, item, value) : vWriteFeature(s, item, value);
}

bool vCompareItem(PelmState& s, int table, int item, const char* value) {
  return table == kIdentityTable ? vCompareIdentity(s, item, value)
                                 : vCompareFeature(s, item, value);
}

IdentityBuffers IdentityBuffersOf(ProductItems& it, int item) {
  IdentityBuffers b;
  if (item < 1 || item > kIdentityTableItems) return b;
  const IdentityRow& row = IdentityRowOf(item);
  if (row.oldValue == nullptr) return b;
  b.oldValue = row.oldValue(it);
  b.newValue = row.newValue(it);
  b.size = row.size;
  b.width = row.width;
  return b;
}

void vCopyIdentityValue(ProductItems& items, int item, const char* value) {
  const IdentityBuffers b = IdentityBuffersOf(items, item);
  if (b.oldValue == nullptr) return;
  ClearText(b.oldValue, b.size);
  ClearText(b.newValue, b.size);
  CopyValue(b.oldValue, value, b.width);
  CopyValue(b.newValue, value, b.width);
}

void vCopyPCIDValue(ProductItems& it, const char* value) {
  ClearText(it.aOldDMIString, sizeof it.aOldDMIString);
  ClearText(it.aNewDMIString, sizeof it.aNewDMIString);
  CopyValue(it.aOldDMIString, value, pit::kPcidLength);
  CopyValue(it.aNewDMIString, value, pit::kPcidLength);
}

void vUnpackPCIDValue(ProductItems& it) {
  if (DmiFormClass(it.bCheckPlatform)) {
    pit::vUpdateDMIStringItem(it);
  } else {
    pit::vChecksumCtrl(it);
    pit::vUpdatePCIDItem(it);
  }
}

bool vGenerateCommandLineUUID(PelmState& s) {
  ProductItems& it = s.items;
  ClearText(it.aOldUUIDNumber, sizeof it.aOldUUIDNumber);
  if (!vGenerateUUID(s, false)) return false;
  for (size_t i = 0; i < sizeof it.aOldUUIDNumber; ++i) it.aOldUUIDNumber[i] = it.aNewUUIDNumber[i];
  return true;
}

}  // namespace pelm

#include "pelm/datafile.h"

#include <cstddef>
#include <cstring>

#include "common/catalogue.h"
#include "common/items.h"
#include "common/text.h"
#include "pelm/CMDFUNC.h"
#include "pelm/flash_path.h"
#include "pelm/platform_class.h"
#include "pelm/platform_id.h"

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

// The box of the file operations: rows 12-16, columns 10-71, "-" top and bottom, or the
// message box of the item screens (C4h edges).
constexpr int kBoxLeft = 10, kBoxRight = 71, kBoxTop = 12, kBoxBottom = 16;
constexpr int kBoxTextRow = 14;
constexpr int kBoxTextColumn = 11;
constexpr char kFileBoxEdge = '-';
constexpr char kMessageBoxEdge = static_cast<char>(0xC4);
constexpr char kCornerTopLeft = static_cast<char>(0xDA), kCornerTopRight = static_cast<char>(0xBF);
constexpr char kCornerBottomLeft = static_cast<char>(0xC0);
constexpr char kCornerBottomRight = static_cast<char>(0xD9);
constexpr char kSide = static_cast<char>(0xB3);
constexpr uint32_t kBoxWaitMs = 1000;

constexpr char kCreateOk[] = " Create file successfully !!! ";
constexpr char kCreateError[] = " Create file error !!! ";
constexpr char kOpenErrorLine[] = "%c  Open file error !!!                                       %c";
constexpr char kAutoOpenError[] = "  Open file error !!!                                       ";
constexpr char kProgramming[] = "  Programing...                                        ";
constexpr char kOk[] = "    OK !!!\n";
constexpr char kReportOk[] = " Create file successfully !!! \n";
constexpr char kReportError[] = " Create file error !!! \n";
constexpr char kDmiVersion[] = "02";

// SKU positions 10 and 11 of an auto.dat value must lie in "0"-"z"; others become zero.
constexpr size_t kSkuCheckedPositions[] = {10, 11};
constexpr char kSkuLowest = '0', kSkuHighest = 'z';
constexpr char kAutoUuid[] = "AUTO";

void DrawBox(pit::Console& con, char edge) {
  char line[kBoxRight - kBoxLeft + 2];
  const int inner = kBoxRight - kBoxLeft - 1;
  for (int row = kBoxTop; row <= kBoxBottom; ++row) {
    const bool border = row == kBoxTop || row == kBoxBottom;
    line[0] = row == kBoxTop ? kCornerTopLeft : row == kBoxBottom ? kCornerBottomLeft : kSide;
    std::memset(line + 1, border ? edge : ' ', inner);
    line[inner + 1] = row == kBoxTop ? kCornerTopRight
                      : row == kBoxBottom ? kCornerBottomRight
                                          : kSide;
    con.SetCursor(kBoxLeft, row);
    con.Write(line, inner + 2);
  }
}

void ShowOpenError(PelmState& s) {
  pit::Console& con = s.console();
  DrawBox(con, kFileBoxEdge);
  con.SetCursor(kBoxLeft, kBoxTextRow);
  con.Printf(kOpenErrorLine, kSide, kSide);
  s.firmware().WaitMs(kBoxWaitMs);
}

// Old and new Serial Number, Notebook Model, GUID, SKU and the old UUID; on classes 1-4 also
// the WLAN and Bluetooth FCC IDs, the Warranty Start Date and the CT Number.
void ClearIdentityItems(ProductItems& it) {
  auto clear = [](auto& buffer) { std::memset(buffer, 0, sizeof buffer); };
  clear(it.aOldSerialNumber);
  clear(it.aNewSerialNumber);
  clear(it.aOldNotebookModel);
  clear(it.aNewNotebookModel);
  clear(it.aOldGUIDNumber);
  clear(it.aNewGUIDNumber);
  clear(it.aOldSKUNumber);
  clear(it.aNewSKUNumber);
  clear(it.aOldUUIDNumber);
  if (!ClassTraits(it.bCheckPlatform).longDataFile) return;
  clear(it.aOldWLANID);
  clear(it.aNewWLANID);
  clear(it.aOldBluetoothID);
  clear(it.aNewBluetoothID);
  clear(it.aOldWarrantyStartDate);
  clear(it.aNewWarrantyStartDate);
  clear(it.aOldCTNumber);
  clear(it.aNewCTNumber);
}

// The class 0 PCID carries version "02"; classes 1-4 read lines 19 to 27.
void ReadClassLines(pit::TextReader& reader, ProductItems& it) {
  if (!ClassTraits(it.bCheckPlatform).longDataFile) {
    std::memcpy(it.aOldDMIString, kDmiVersion, 2);
  } else {
    ReadDataFileLines(reader, it, kLineChecksum, kDataFileLines);
  }
}

void ModelLineFeedsToZero(ProductItems& it) {
  for (char& c : it.aOldNotebookModel)
    if (c == '\n') c = '\0';
}

// UUID bytes 10-15 from the LAN controller's station address (binary-form classes).
void StationAddressIntoUuid(PelmState& s) {
  for (uint32_t i = 0; i < kStationAddressLength; ++i)
    s.items.aOldUUIDNumber[kStationAddressIndex + i] =
        static_cast<char>(s.firmware().In8(static_cast<uint16_t>(s.wLanIoBase + i)));
}

// Every line is "label :value".
constexpr char kValueSeparator = ':';

// A binary-form UUID is saved as its raw bytes, so a 1Ah byte in a data file is a value's
// character: ending the file there would leave every later line unread.
constexpr pit::TextReader::CtrlZ kDataFileCtrlZ = pit::TextReader::kCtrlZIsData;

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

void vSavetoFile(PelmState& s) {
  pit::Files& files = s.platform.files;
  pit::Console& con = s.console();
  const int handle = files.Create(kEepromFileName);
  if (handle == pit::kNoFile) {
    ShowOpenError(s);
    return;
  }
  pit::TextWriter writer(files, handle);
  const bool written =
      WriteDataFile(writer, s.items, VariantOfClass(s.items.bCheckPlatform, false));
  files.Close(handle);
  DrawBox(con, kFileBoxEdge);
  con.SetCursor(kBoxTextColumn, kBoxTextRow);
  con.Printf("%s", written ? kCreateOk : kCreateError);
  s.firmware().WaitMs(kBoxWaitMs);
}

bool vReadFromFile(PelmState& s) {
  if (!FindLanIoBase(s)) return false;
  pit::Files& files = s.platform.files;
  const int handle = files.Open(kEepromFileName, pit::OpenMode::kRead);
  if (handle == pit::kNoFile) {
    ShowOpenError(s);
    return true;
  }
  ProductItems& it = s.items;
  ClearIdentityItems(it);
  pit::TextReader reader(files, handle, kDataFileCtrlZ);
  ReadDataFileLines(reader, it, kLinePlatformRevision, kLineLastShort);
  if (ClassTraits(it.bCheckPlatform).binaryUuid) StationAddressIntoUuid(s);
  ReadClassLines(reader, it);
  files.Close(handle);
  ModelLineFeedsToZero(it);
  s.console().SetTextColor(pit::color::kWhite);
  DrawBox(s.console(), kMessageBoxEdge);
  vWriteBlock(s);
  return true;
}

int vAutoRun(PelmState& s) {
  if (!FindLanIoBase(s)) return kAutoRunPciError;
  pit::Console& con = s.console();
  con.SetTextColor(pit::color::kWhite);
  DrawBox(con, kFileBoxEdge);
  pit::Files& files = s.platform.files;
  const int handle = files.Open(kAutoFileName, pit::OpenMode::kRead);
  if (handle == pit::kNoFile) {
    con.SetCursor(kBoxLeft, kBoxTextRow);
    con.Printf("%s", kAutoOpenError);
    return kAutoRunNoFile;
  }
  ProductItems& it = s.items;
  ClearIdentityItems(it);
  pit::TextReader reader(files, handle, kDataFileCtrlZ);

  // The revision reaches the block at once; from here on the class is the new revision's.
  ReadDataFileLines(reader, it, kLinePlatformRevision, kLinePlatformRevision);
  vQuietWriteBlock(s);
  vCheckPlatformRevisionFun(s);

  ReadDataFileLines(reader, it, kLinePlatformRevision + 1, kLineUUID);
  if (pit::StartsWith(it.aOldUUIDNumber, kAutoUuid)) {
    if (!vGenerateUUID(s, false)) {
      files.Close(handle);
      return kAutoRunPciError;
    }
    std::memcpy(it.aOldUUIDNumber, it.aNewUUIDNumber, sizeof it.aOldUUIDNumber);
  }
  ReadDataFileLines(reader, it, kLineUUID + 1, kLineLastShort);
  ReadClassLines(reader, it);
  files.Close(handle);

  ModelLineFeedsToZero(it);
  for (size_t i : kSkuCheckedPositions)
    if (it.aOldSKUNumber[i] < kSkuLowest || it.aOldSKUNumber[i] > kSkuHighest)
      it.aOldSKUNumber[i] = '\0';

  con.SetCursor(kBoxLeft, kBoxTextRow);
  con.Printf("%s", kProgramming);
  vWriteBlock(s);
  con.Clear();
  s.platform.out.Write(kOk, sizeof kOk - 1);
  return kAutoRunOk;
}

void vWriteReportFile(PelmState& s, const char* name) {
  pit::Files& files = s.platform.files;
  bool ok = false;
  const int handle = files.Create(name);
  if (handle != pit::kNoFile) {
    pit::TextWriter writer(files, handle);
    ok = WriteDataFile(writer, s.items, VariantOfClass(s.items.bCheckPlatform, true));
    files.Close(handle);
  }
  const char* text = ok ? kReportOk : kReportError;
  s.platform.out.Write(text, pit::Length(text));
}

}  // namespace pelm

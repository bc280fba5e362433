#include "pelm/file_dialogs.h"

#include "common/catalogue.h"
#include "common/items.h"
#include "common/text.h"
#include "common/text_file.h"
#include "common/ui/frame.h"
#include "pelm/bios_path.h"
#include "pelm/datafile.h"
#include "pelm/flash_path.h"
#include "pelm/platform_class.h"
#include "pelm/platform_id.h"

namespace pelm {

namespace {

using pit::ProductItems;

// The box of the file operations: rows 12-16, columns 10-71, "-" top and bottom, or the
// message box of the item screens (C4h edges).
constexpr pit::ui::Rect kBox{10, 12, 71, 16};
constexpr int kBoxLeft = kBox.left;
constexpr int kBoxTextRow = 14;
constexpr int kBoxTextColumn = 11;
constexpr pit::ui::BoxStyle kFileBox{'\xDA', '\xBF', '\xC0', '\xD9', '-', '\xB3'};
constexpr const pit::ui::BoxStyle& kMessageBox = pit::ui::kSingleLine;
constexpr char kSide = pit::ui::kSingleLine.vertical;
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

void DrawBox(pit::Console& con, const pit::ui::BoxStyle& style) { pit::ui::DrawBox(con, kBox, style); }

void ShowOpenError(PelmState& s) {
  pit::Console& con = s.console();
  DrawBox(con, kFileBox);
  con.SetCursor(kBoxLeft, kBoxTextRow);
  con.Printf(kOpenErrorLine, kSide, kSide);
  s.firmware().WaitMs(kBoxWaitMs);
}

// A buffer of the item holder that a program dialog clears before the file is read.
struct Cleared {
  char* bytes;
  size_t size;
};
template <size_t N>
Cleared Of(char (&buffer)[N]) {
  return {buffer, N};
}

// Old and new Serial Number, Notebook Model, GUID, SKU and the old UUID; on classes 1-4 also
// the WLAN and Bluetooth FCC IDs, the Warranty Start Date and the CT Number.
void ClearIdentityItems(ProductItems& it) {
  const Cleared always[] = {Of(it.aOldSerialNumber), Of(it.aNewSerialNumber), Of(it.aOldNotebookModel),
                            Of(it.aNewNotebookModel), Of(it.aOldGUIDNumber),   Of(it.aNewGUIDNumber),
                            Of(it.aOldSKUNumber),     Of(it.aNewSKUNumber),    Of(it.aOldUUIDNumber)};
  const Cleared longDataFile[] = {Of(it.aOldWLANID),            Of(it.aNewWLANID),
                                  Of(it.aOldBluetoothID),       Of(it.aNewBluetoothID),
                                  Of(it.aOldWarrantyStartDate), Of(it.aNewWarrantyStartDate),
                                  Of(it.aOldCTNumber),          Of(it.aNewCTNumber)};
  for (const Cleared& b : always) pit::FillBytes(b.bytes, '\0', b.size);
  if (!ClassTraits(it.bCheckPlatform).longDataFile) return;
  for (const Cleared& b : longDataFile) pit::FillBytes(b.bytes, '\0', b.size);
}

// The class 0 PCID carries version "02"; classes 1-4 read lines 19 to 27.
void ReadClassLines(pit::TextReader& reader, ProductItems& it) {
  if (!ClassTraits(it.bCheckPlatform).longDataFile) {
    pit::CopyBytes(it.aOldDMIString, kDmiVersion, 2);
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

}  // namespace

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
  DrawBox(con, kFileBox);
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
  pit::TextReader reader(files, handle, kMaxDataFileBytes, kDataFileCtrlZ);
  ReadDataFileLines(reader, it, kLinePlatformRevision, kLineLastShort);
  if (ClassTraits(it.bCheckPlatform).binaryUuid) StationAddressIntoUuid(s);
  ReadClassLines(reader, it);
  files.Close(handle);
  ModelLineFeedsToZero(it);
  s.console().SetTextColor(pit::color::kWhite);
  DrawBox(s.console(), kMessageBox);
  vWriteBlock(s);
  return true;
}

int vAutoRun(PelmState& s) {
  if (!FindLanIoBase(s)) return kAutoRunPciError;
  pit::Console& con = s.console();
  con.SetTextColor(pit::color::kWhite);
  DrawBox(con, kFileBox);
  pit::Files& files = s.platform.files;
  const int handle = files.Open(kAutoFileName, pit::OpenMode::kRead);
  if (handle == pit::kNoFile) {
    con.SetCursor(kBoxLeft, kBoxTextRow);
    con.Printf("%s", kAutoOpenError);
    return kAutoRunNoFile;
  }
  ProductItems& it = s.items;
  ClearIdentityItems(it);
  pit::TextReader reader(files, handle, kMaxDataFileBytes, kDataFileCtrlZ);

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
    pit::CopyBytes(it.aOldUUIDNumber, it.aNewUUIDNumber, sizeof it.aOldUUIDNumber);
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

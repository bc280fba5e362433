#include "nk/dmi/eeprom_file.h"

#include "common/file_io.h"
#include "common/text.h"
#include "common/ui/keys.h"
#include "nk/dmi/board_rules.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/structures.h"
#include "nk/nk_texts.h"

namespace nk::dmi {

namespace {

// The progress bar on row 3: "[" at column 1, 59 ">" from column 2, "]" at column 61.
constexpr int kBarRow = 3;
constexpr int kBarOpenColumn = 1;
constexpr int kBarFirstColumn = 2;
constexpr int kBarCloseColumn = 61;
constexpr int kBarLength = 59;
constexpr uint32_t kBarStepMs = 10;
constexpr int kSaveSuccessColumn = 22;
constexpr int kProgramSuccessColumn = 20;
constexpr int kMessageColumn = 22;
constexpr int kFailureFirstRow = 9;
constexpr char kSaveSuccess[] = "Save File Success";
constexpr char kProgramSuccess[] = "Program EEPROM Success";
constexpr uint8_t kClosingZeros[2] = {0, 0};

pit::Console& Screen(DmiState& state) { return state.platform.console; }

void DrawBarEnds(DmiState& state) {
  pit::Console& con = Screen(state);
  con.SetCursor(kBarOpenColumn, kBarRow);
  con.PutChar('[');
  con.SetCursor(kBarCloseColumn, kBarRow);
  con.PutChar(']');
}

// Draws the bar on to `upTo` characters, one every 10 ms.
void GrowBar(DmiState& state, int& drawn, int upTo) {
  for (; drawn < upTo; ++drawn) {
    Screen(state).SetCursor(kBarFirstColumn + drawn, kBarRow);
    Screen(state).PutChar('>');
    state.platform.firmware.WaitMs(kBarStepMs);
  }
}

void ShowAt(DmiState& state, int column, const char* message) {
  Screen(state).SetCursor(column, kBarRow);
  Screen(state).StdPrintf("%s", message);
  pit::ui::WaitKeyPress(Screen(state));
}

bool IsSavedType(uint8_t type) {
  for (const uint8_t t : kStructureTypes)
    if (t == type) return true;
  return false;
}

// Reads one record: type, length, the low handle byte, bytes 3 up to length - 1, then the
// string set up to and including two consecutive zero bytes. What the file does not hold is
// left missing.
void ReadRecord(pit::ByteReader& in, EepromRecord& r) {
  r = {};
  int b = in.Next();
  if (b < 0) return;
  r.present = true;
  r.formatted[0] = static_cast<uint8_t>(b);
  r.formattedRead = 1;
  for (size_t i = 1; i < 3 || i < r.length(); ++i) {
    if (i >= kRecordFormattedCapacity || (b = in.Next()) < 0) return;
    r.formatted[i] = static_cast<uint8_t>(b);
    r.formattedRead = i + 1;
  }
  bool zero = false;
  while ((b = in.Next()) >= 0) {
    if (r.stringsRead < kRecordStringCapacity) r.strings[r.stringsRead++] = static_cast<char>(b);
    if (b == 0 && zero) return;
    zero = b == 0;
  }
}

// ---- the steps of the programming

enum class StepWrite : uint8_t {
  kBiosDword,     // record bytes 14-17 as the type 0 double word at 14
  kString,        // the string whose number stands at `offset`, to the same field
  kUuid,          // bytes 8-23 as a block
  kChassisByte,   // the byte at `offset` (older layout: the double word at 13)
  kOemString,     // OEM string `offset` of the record
};

struct Step {
  uint8_t record;  // 0-4: the records of type 0, 1, 2, 3, 11
  StepWrite write;
  uint8_t offset;
  const char* token;
  bool statusFirst;    // the type 1 and CT writes show the status text before the token
  bool olderOnly = false;
};

constexpr uint8_t kBiosRecord = 0, kSystemRecord = 1, kBaseBoardRecord = 2, kChassisRecord = 3, kOemRecord = 4;
constexpr size_t kRecords = 5;

constexpr Step kSteps[] = {
    {kBiosRecord, StepWrite::kBiosDword, kBiosVendorDwordOffset, "\ntype0", false},
    {kSystemRecord, StepWrite::kString, kSerialNumberItem.offset, "\ntype1S", true},
    {kSystemRecord, StepWrite::kString, kNotebookModelItem.offset, "\ntype1M", true},
    {kSystemRecord, StepWrite::kString, kVersionItem.offset, "\ntype1M", true},
    {kSystemRecord, StepWrite::kUuid, kUuidOffset, "\ntype1U", true},
    {kSystemRecord, StepWrite::kString, kSkuNumberItem.offset, "\ntype1K", true},
    {kBaseBoardRecord, StepWrite::kString, kCtNumberItem.offset, "\ntype1S", true},
    {kChassisRecord, StepWrite::kChassisByte, 16, "\ntype3p", false},
    {kChassisRecord, StepWrite::kChassisByte, 15, "\ntype3K&O", false},
    {kChassisRecord, StepWrite::kChassisByte, 13, "\ntype2W", false},
    {kChassisRecord, StepWrite::kChassisByte, 14, "\ntype3B", false},
    {kOemRecord, StepWrite::kOemString, kCtoOemString, "\nCtotype11", false},
    {kOemRecord, StepWrite::kOemString, kPcidOemString, "\nPcidtype11", false},
    {kOemRecord, StepWrite::kOemString, kRevisionOemString, "\nRevtype11", false, true},
};
constexpr Structure kRecordStructures[kRecords] = {Structure::kBios, Structure::kSystem, Structure::kBaseBoard,
                                                   Structure::kChassis, Structure::kOemStrings};

constexpr uint16_t kNothingToWrite = 0xFFFF;  // the file does not hold the step's field

// The text without the line ends at its start and end.
void PrintLine(pit::Console& con, const char* text) {
  size_t length = pit::Length(text);
  if (length && text[length - 1] == '\n') --length;
  while (length && *text == '\n') {
    ++text;
    --length;
  }
  con.StdWrite(text, length);
}

// One failure a line, from row 9 down: two texts (either may be null) with one space between,
// each without its line end.
void ShowFailureLine(DmiState& state, int failure, const char* first, const char* second) {
  pit::Console& con = Screen(state);
  con.SetCursor(1, kFailureFirstRow + failure);
  if (first) PrintLine(con, first);
  if (first && second) con.PutChar(' ');
  if (second) PrintLine(con, second);
}

// A step's failure: the token and the status text (the status text first for the type 1 and
// CT writes).
void ShowFailure(DmiState& state, const Step& step, uint16_t status, int failure) {
  const char* text = StatusText(status);
  if (step.statusFirst)
    ShowFailureLine(state, failure, text, step.token);
  else
    ShowFailureLine(state, failure, step.token, text);
}

uint32_t DwordAt(const EepromRecord& r, uint8_t offset) {
  uint32_t v = 0;
  for (uint8_t i = 0; i < 4; ++i) v |= uint32_t{r.formatted[offset + i]} << (8 * i);
  return v;
}

uint16_t WriteText(DmiState& state, const char* text, size_t length, const Step& step, Structure structure) {
  if (step.write == StepWrite::kOemString) {
    uint8_t data[kSetDataCapacity];
    if (length + 1 > sizeof data) return kDmiBadParameter;
    for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(text[i]);
    data[length] = 0;
    return WriteOemString(state, step.offset, data, static_cast<uint16_t>(length + 1));
  }
  return WriteText(state, structure, step.offset, text, length);
}

uint16_t RunStep(DmiState& state, const Step& step, const EepromRecord& r) {
  const Structure structure = kRecordStructures[step.record];
  switch (step.write) {
    case StepWrite::kBiosDword:
      if (!r.Has(step.offset, 4)) return kNothingToWrite;
      return WriteDword(state, structure, step.offset, DwordAt(r, step.offset));
    case StepWrite::kUuid:
      if (!r.Has(step.offset, kUuidBytes)) return kNothingToWrite;
      return WriteBlock(state, structure, step.offset, r.formatted + step.offset, kUuidBytes);
    case StepWrite::kChassisByte:
      if (state.flags.olderLayout) {
        if (!r.Has(kChassisOemDwordOffset, 4)) return kNothingToWrite;
        return WriteDword(state, structure, kChassisOemDwordOffset, DwordAt(r, kChassisOemDwordOffset));
      }
      if (!r.Has(step.offset, 1)) return kNothingToWrite;
      return WriteByte(state, structure, step.offset, r.formatted[step.offset]);
    case StepWrite::kString:
    case StepWrite::kOemString: {
      size_t length = 0;
      const char* text = nullptr;
      if (step.write == StepWrite::kOemString)
        text = r.String(step.offset, length);
      else if (r.Has(step.offset, 1))
        text = r.String(r.formatted[step.offset], length);
      // A missing or empty string is not written: SMBIOS has no empty strings.
      if (!text || length == 0) return kNothingToWrite;
      return WriteText(state, text, length, step, structure);
    }
  }
  return kNothingToWrite;
}

}  // namespace

bool EepromRecord::Has(uint8_t offset, uint8_t width) const {
  const size_t end = size_t{offset} + width;
  return end <= formattedRead && end <= length();
}

const char* EepromRecord::String(uint8_t n, size_t& length) const {
  size_t pos = 0;
  for (uint8_t i = 1; n != 0 && pos < stringsRead; ++i) {
    const size_t start = pos;
    while (pos < stringsRead && strings[pos] != '\0') ++pos;
    if (pos == stringsRead || pos == start) return nullptr;  // cut off, or the set's end
    if (i == n) {
      length = pos - start;
      return strings + start;
    }
    ++pos;
  }
  return nullptr;
}

bool SaveEepromFile(DmiState& state, const char* name) {
  DrawBarEnds(state);
  pit::Files& files = state.platform.files;
  const int handle = files.Create(name);
  bool written = handle != pit::kNoFile && pit::WriteExact(files, handle, kEepromSignature, kEepromSignatureLength);
  if (written) {
    DiscoverPnp(state);
    uint16_t number = 0;
    for (uint16_t gets = 0; written && gets < kWalkNumberLimit && number < kWalkNumberLimit; ++gets) {
      GetStructureByNumber(state, number);
      if (number == kLastStructureNumber || number == 0) break;
      if (!IsSavedType(state.structureBuffer.data[0])) continue;
      const size_t length = StructureSaveLength(state);
      written = pit::WriteExact(files, handle, state.structureBuffer.data, static_cast<uint32_t>(length)) &&
                pit::WriteExact(files, handle, kClosingZeros, sizeof kClosingZeros);
    }
  }
  if (handle != pit::kNoFile) files.Close(handle);
  if (!written) {
    state.platform.out.Write(kCannotOpenFileMessage, sizeof kCannotOpenFileMessage - 1);
    state.endProgram = true;
    state.exitStatus = kExitCannotOpenFile;
    return false;
  }
  int drawn = 0;
  GrowBar(state, drawn, kBarLength);
  ShowAt(state, kSaveSuccessColumn, kSaveSuccess);
  return true;
}

void ProgramEepromFile(DmiState& state, const char* name) {
  pit::Files& files = state.platform.files;
  const int handle = files.Open(name, pit::OpenMode::kRead);
  if (handle == pit::kNoFile) {
    ShowAt(state, kMessageColumn, kFileNotFoundMessage);
    return;
  }
  char signature[kEepromSignatureLength];
  bool valid = pit::ReadExact(files, handle, signature, kEepromSignatureLength);
  for (size_t i = 0; valid && i < kEepromSignatureLength; ++i) valid = signature[i] == kEepromSignature[i];
  if (!valid) {
    files.Close(handle);
    ShowAt(state, kMessageColumn, kFileFormatErrorMessage);
    return;
  }
  EepromRecord records[kRecords];
  // Five structures as 51h returns them (at most a structure buffer each) and their
  // closing zeros: no more of the file is read.
  constexpr uint32_t kRecordsLimit = kRecords * (kStructureBufferSize + sizeof kClosingZeros);
  pit::ByteReader in(files, handle, kRecordsLimit);
  for (EepromRecord& r : records) ReadRecord(in, r);
  files.Close(handle);

  DrawBarEnds(state);
  const size_t steps = state.flags.olderLayout ? sizeof kSteps / sizeof kSteps[0] : sizeof kSteps / sizeof kSteps[0] - 1;
  int drawn = 0, failures = 0;
  for (size_t i = 0; i < steps; ++i) {
    const Step& step = kSteps[i];
    Refresh(state);
    const uint16_t status = RunStep(state, step, records[step.record]);
    if (status != kDmiSuccess && status != kNothingToWrite) ShowFailure(state, step, status, failures++);
    GrowBar(state, drawn, static_cast<int>(kBarLength * (i + 1) / steps));
  }
  // The stored PCID follows the fields now written, in the board's own version. Its refusal
  // is one more failure line: at the cursor it would land on the bar's closing "]".
  const RebuildResult rebuilt = RebuildPcidUnreported(state);
  if (rebuilt.status != kDmiSuccess) {
    ShowFailureLine(state, failures++, StatusText(rebuilt.status), nullptr);
    if (rebuilt.versionCopy) WaitKey(state);
  }
  ShowAt(state, kProgramSuccessColumn, kProgramSuccess);
}

}  // namespace nk::dmi

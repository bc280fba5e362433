#include "tavimo/save_restore.h"

#include "common/hex.h"
#include "common/text.h"
#include "common/text_file.h"
#include "tavimo/dialogue_input.h"
#include "tavimo/items.h"

namespace tavimo {

namespace {

// What a save file holds when read back.
inline constexpr size_t kRestoredSerialLength = 10;
inline constexpr size_t kRestoredSkuLength = 11;

// The files of the presence test: each with the profile it belongs to (0: every board).
struct PresentFile {
  SaveFile file;
  uint8_t flags;       // the board has one of these (0: always)
  bool notOnMpm;       // boards that are not MPM boards only
};
constexpr PresentFile kPresenceTest[] = {
    {SaveFile::kSysId, 0, false},
    {SaveFile::kSerial, 0, false},
    {SaveFile::kModel, 0, false},
    {SaveFile::kSlp, 0, true},
    {SaveFile::kSku, kSkuItem, false},
    {SaveFile::kRiziZizide, kRiziZizideItem, false},
    {SaveFile::kDareRova, kDareRovaItem, false},
    {SaveFile::kVudaVired, kVudaViredItem, false},
    {SaveFile::kComputrace, kMpmBoard, false},
    {SaveFile::kCtNumber, kMpmBoard, false},
    {SaveFile::kConfigId, kConfigId25Item | kMpmBoard, false},
};

bool Uses(const TavimoState& s, const PresentFile& f) {
  if (f.notOnMpm) return !s.IsMpm();
  return f.flags == 0 || s.Has(f.flags);
}

// A save file holds one value of at most 32 characters and its line end: a reader takes no
// more of a file than this, however large it is.
constexpr uint32_t kSaveFileLimit = 256;

// One open save file, read as DOS text; closed with the object.
class SaveFileReader {
 public:
  SaveFileReader(pit::Files& files, SaveFile file)
      : files_(files),
        handle_(files.Open(SaveFileName(file), pit::OpenMode::kRead)),
        text_(files, handle_, kSaveFileLimit) {}
  ~SaveFileReader() {
    if (open()) files_.Close(handle_);
  }
  SaveFileReader(const SaveFileReader&) = delete;
  SaveFileReader& operator=(const SaveFileReader&) = delete;
  bool open() const { return handle_ != pit::kNoFile; }

  // At most capacity - 1 characters of the first line, without its end (a cleared buffer
  // for an empty file).
  void Line(char* text, size_t capacity) { text_.GetLine(text, capacity); }

  // The first word, cut to capacity - 1 characters.
  void Word(char* text, size_t capacity) {
    int c = SkipBlanks();
    size_t n = 0;
    while (c != pit::TextReader::kEnd && !IsBlank(c)) {
      if (n + 1 < capacity) text[n++] = static_cast<char>(c);
      c = text_.GetChar();
    }
    text[n] = '\0';
  }

  // A number of the first word: hexadecimal (an "0x" in front allowed) or decimal (a sign
  // allowed); 0 when the word has no digits, as the value of a cleared buffer.
  uint32_t Hex() {
    char word[kNumberDigits + 1];
    Word(word, sizeof word);
    const char* p = word;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    uint32_t value = 0;
    for (; pit::IsHexDigit(*p); ++p)
      value = value * 16 + pit::HexValueOr20(*p);
    return value;
  }
  int32_t Decimal() {
    char word[kNumberDigits + 1];
    Word(word, sizeof word);
    const char* p = word;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int32_t value = 0;
    for (; pit::IsDigit(*p); ++p) value = value * 10 + (*p - '0');
    return negative ? -value : value;
  }

 private:
  static constexpr size_t kNumberDigits = 8;
  static bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
  int SkipBlanks() {
    int c = text_.GetChar();
    while (c != pit::TextReader::kEnd && IsBlank(c)) c = text_.GetChar();
    return c;
  }

  pit::Files& files_;
  int handle_;
  pit::TextReader text_;
};

void RemoveTrailingWhitespace(char* text) {
  size_t n = pit::Length(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' || text[n - 1] == '\n' ||
                   text[n - 1] == '\v' || text[n - 1] == '\f'))
    text[--n] = '\0';
}

bool Save(TavimoState& s) {
  if (SaveFilesPresent(s)) {
    Print(s, "Saved info already exists, continuing will overwrite the previous information\nDo you want to "
             "continue? 'Y' to overwrite or any other key to exit\n");
    if (!IsYes(ReadAnswer(s))) return false;
  }
  // The gets in Save mode, in the order of the files; a file that cannot be written ends the save.
  const auto written = [&s] { return !s.saveSet.failed(); };
  if (!s.IsMpm()) GetSlp(s);
  if (written() && s.Has(kSkuItem)) GetSkuNumber(s);
  if (written() && s.Has(kRiziZizideItem)) GetSwitch(s, Switch::kRiziZizide);
  if (written() && s.Has(kDareRovaItem)) GetSwitch(s, Switch::kDareRova);
  if (written() && s.Has(kVudaViredItem)) GetSwitch(s, Switch::kVudaVired);
  if (written() && s.IsMpm()) {
    GetComputrace(s);
    if (written()) GetCtNumber(s);
  }
  if (written() && s.HasConfigId()) GetConfigId(s);
  if (written()) GetModelName(s);
  if (written()) GetAssetTag(s);
  const bool serialRead = written() && GetSerialNumber(s);
  if (!written()) {
    s.saveSet.Discard(s.platform.files);
    return false;
  }
  if (!serialRead) {
    s.saveSet.Discard(s.platform.files);
    Print(s, "Failed to read model or serial number information.\n");
    return false;
  }
  if (!s.saveSet.Commit(s.platform.files)) return false;
  Print(s, "Successfully saved model and serial number information.\n");
  return true;
}

// ---- restore: one step a save file, in the order the board takes them

bool RestoreSysId(TavimoState& s, SaveFileReader& f) { return f.Hex() == s.boardId; }

bool RestoreSerial(TavimoState& s, SaveFileReader& f) {
  char serial[kRestoredSerialLength + 1] = {};
  f.Line(serial, sizeof serial);
  RemoveTrailingWhitespace(serial);
  SetSerialNumber(s, serial);
  return true;
}

bool RestoreAssetTag(TavimoState& s, SaveFileReader& f) {
  char assetTag[kAssetTagLength + 1] = {};
  f.Line(assetTag, sizeof assetTag);
  if (SetAssetTag(s, assetTag) != kSetDone) Print(s, "\nFailed to write Asset tag\n");
  return true;
}

bool RestoreModel(TavimoState& s, SaveFileReader& f) {
  char model[kModelWriteLength + 1] = {};
  f.Line(model, sizeof model);
  SetModelName(s, model);
  return true;
}

bool RestoreSlp(TavimoState& s, SaveFileReader& f) {
  if (f.Hex() != 0)
    SlpOn(s);
  else
    SlpOff(s);
  return true;
}

bool RestoreSku(TavimoState& s, SaveFileReader& f) {
  char sku[kRestoredSkuLength + 1] = {};
  f.Line(sku, sizeof sku);
  SetSkuNumber(s, sku);
  return true;
}

template <Switch item>
bool RestoreSwitch(TavimoState& s, SaveFileReader& f) {
  SetSwitch(s, item, static_cast<uint8_t>(f.Decimal()));  // passed as read
  return true;
}

bool RestoreConfigId(TavimoState& s, SaveFileReader& f) {
  char configId[kConfigIdLength + 1] = {};
  f.Line(configId, sizeof configId);
  if (configId[0] == '\0') pit::CopyText(configId, " ", 1);
  SetConfigId(s, configId);
  return true;
}

bool RestoreComputrace(TavimoState& s, SaveFileReader& f) {
  constexpr uint32_t kConfigureBit = 0x01;
  const uint8_t code = static_cast<uint8_t>(f.Hex());
  if (code & kConfigureBit) SetComputrace(s, code);
  return true;
}

bool RestoreCtNumber(TavimoState& s, SaveFileReader& f) {
  char ct[kCtNumberLength + 1] = {};
  f.Word(ct, sizeof ct);
  SetCtNumber(s, ct);
  return true;
}

bool EveryBoard(const TavimoState&) { return true; }
bool NotMpm(const TavimoState& s) { return !s.IsMpm(); }
bool Mpm(const TavimoState& s) { return s.IsMpm(); }
bool ConfigIdBoard(const TavimoState& s) { return s.HasConfigId(); }
template <uint8_t flag>
bool HasItem(const TavimoState& s) { return s.Has(flag); }

struct RestoreStep {
  SaveFile file;
  bool (*applies)(const TavimoState&);
  bool (*restore)(TavimoState&, SaveFileReader&);  // false: the file is not this board's
};

constexpr RestoreStep kRestoreSteps[] = {
    {SaveFile::kSysId, EveryBoard, RestoreSysId},
    {SaveFile::kSerial, EveryBoard, RestoreSerial},
    {SaveFile::kAssetTag, EveryBoard, RestoreAssetTag},
    {SaveFile::kModel, EveryBoard, RestoreModel},
    {SaveFile::kSlp, NotMpm, RestoreSlp},
    {SaveFile::kSku, HasItem<kSkuItem>, RestoreSku},
    {SaveFile::kRiziZizide, HasItem<kRiziZizideItem>, RestoreSwitch<Switch::kRiziZizide>},
    {SaveFile::kDareRova, HasItem<kDareRovaItem>, RestoreSwitch<Switch::kDareRova>},
    {SaveFile::kVudaVired, HasItem<kVudaViredItem>, RestoreSwitch<Switch::kVudaVired>},
    {SaveFile::kConfigId, ConfigIdBoard, RestoreConfigId},
    {SaveFile::kComputrace, Mpm, RestoreComputrace},
    {SaveFile::kCtNumber, Mpm, RestoreCtNumber},
};

// The save files into the board, in the order of the table; a file that cannot be opened,
// or a board ID that is not this board's, fails the restore there, with what was written so
// far left written. An MPM board leaves factory mode at the end.
bool RestoreFromFiles(TavimoState& s) {
  for (const RestoreStep& step : kRestoreSteps) {
    if (!step.applies(s)) continue;
    SaveFileReader f(s.platform.files, step.file);
    if (!f.open() || !step.restore(s, f)) return false;
  }
  if (s.IsMpm()) SetFactoryMode(s, false);
  return true;
}

void Delete(TavimoState& s, SaveFile file) { s.platform.files.Delete(SaveFileName(file)); }

bool Restore(TavimoState& s) {
  if (!SaveFilesPresent(s)) {
    Print(s, "Previously saved information could not be found\n");
    return false;
  }
  if (!RestoreFromFiles(s)) {
    Print(s, "There was an error restoring the previous model / serial number information.\nMake sure the "
             "information saved matches the system you are restoring to!\n");
    return false;
  }
  Print(s, "Successfully restored the following system information:\n\n");
  GetModelName(s);
  GetSerialNumber(s);
  GetAssetTag(s);
  if (s.Has(kSkuItem)) {
    GetSkuNumber(s);
    Delete(s, SaveFile::kSku);
  }
  if (s.Has(kRiziZizideItem)) {
    GetSwitch(s, Switch::kRiziZizide);
    Delete(s, SaveFile::kRiziZizide);
  }
  if (s.Has(kDareRovaItem)) {
    GetSwitch(s, Switch::kDareRova);
    Delete(s, SaveFile::kDareRova);
  }
  if (s.Has(kVudaViredItem)) {
    GetSwitch(s, Switch::kVudaVired);
    Delete(s, SaveFile::kVudaVired);
  }
  if (s.IsMpm()) {
    GetComputrace(s);
    Delete(s, SaveFile::kComputrace);
    GetCtNumber(s);
    Delete(s, SaveFile::kCtNumber);
  }
  if (s.HasConfigId()) {
    GetConfigId(s);
    Delete(s, SaveFile::kConfigId);
  }
  if (!s.IsMpm()) GetSlp(s);
  static constexpr SaveFile kLastDeleted[] = {SaveFile::kSlp, SaveFile::kSerial, SaveFile::kModel,
                                              SaveFile::kSysId, SaveFile::kAssetTag};
  for (const SaveFile file : kLastDeleted) Delete(s, file);  // a missing file is no error
  return true;
}

}  // namespace

bool SaveFilesPresent(TavimoState& s) {
  for (const PresentFile& f : kPresenceTest) {
    if (!Uses(s, f)) continue;
    SaveFileReader reader(s.platform.files, f.file);
    if (!reader.open()) return false;
  }
  return true;
}

bool SaveOrRestore(TavimoState& s) { return s.saveMode ? Save(s) : Restore(s); }

}  // namespace tavimo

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

// The save files into the board, in the order of the design; a file that cannot be opened
// fails the step there, with what was written so far left written.
bool RestoreFromFiles(TavimoState& s) {
  pit::Files& files = s.platform.files;
  {
    SaveFileReader f(files, SaveFile::kSysId);
    if (!f.open() || f.Hex() != s.boardId) return false;
  }
  {
    SaveFileReader f(files, SaveFile::kSerial);
    if (!f.open()) return false;
    char serial[kRestoredSerialLength + 1] = {};
    f.Line(serial, sizeof serial);
    RemoveTrailingWhitespace(serial);
    SetSerialNumber(s, serial);
  }
  {
    SaveFileReader f(files, SaveFile::kAssetTag);
    if (!f.open()) return false;
    char assetTag[kAssetTagLength + 1] = {};
    f.Line(assetTag, sizeof assetTag);
    if (SetAssetTag(s, assetTag) != kSetDone) Print(s, "\nFailed to write Asset tag\n");
  }
  {
    SaveFileReader f(files, SaveFile::kModel);
    if (!f.open()) return false;
    char model[kModelWriteLength + 1] = {};
    f.Line(model, sizeof model);
    SetModelName(s, model);
  }
  if (!s.IsMpm()) {
    SaveFileReader f(files, SaveFile::kSlp);
    if (!f.open()) return false;
    if (f.Hex() != 0)
      SlpOn(s);
    else
      SlpOff(s);
  }
  if (s.Has(kSkuItem)) {
    SaveFileReader f(files, SaveFile::kSku);
    if (!f.open()) return false;
    char sku[kRestoredSkuLength + 1] = {};
    f.Line(sku, sizeof sku);
    SetSkuNumber(s, sku);
  }
  struct RestoredSwitch {
    uint8_t flag;
    SaveFile file;
    Switch item;
  };
  static constexpr RestoredSwitch kSwitches[] = {
      {kRiziZizideItem, SaveFile::kRiziZizide, Switch::kRiziZizide},
      {kDareRovaItem, SaveFile::kDareRova, Switch::kDareRova},
      {kVudaViredItem, SaveFile::kVudaVired, Switch::kVudaVired},
  };
  for (const RestoredSwitch& r : kSwitches) {
    if (!s.Has(r.flag)) continue;
    SaveFileReader f(files, r.file);
    if (!f.open()) return false;
    SetSwitch(s, r.item, static_cast<uint8_t>(f.Decimal()));  // passed as read
  }
  if (s.HasConfigId()) {
    SaveFileReader f(files, SaveFile::kConfigId);
    if (!f.open()) return false;
    char configId[kConfigIdLength + 1] = {};
    f.Line(configId, sizeof configId);
    if (configId[0] == '\0') pit::CopyText(configId, " ", 1);
    SetConfigId(s, configId);
  }
  if (!s.IsMpm()) return true;
  {
    SaveFileReader f(files, SaveFile::kComputrace);
    if (!f.open()) return false;
    constexpr uint32_t kConfigureBit = 0x01;
    const uint8_t code = static_cast<uint8_t>(f.Hex());
    if (code & kConfigureBit) SetComputrace(s, code);
  }
  {
    SaveFileReader f(files, SaveFile::kCtNumber);
    if (!f.open()) return false;
    char ct[kCtNumberLength + 1] = {};
    f.Word(ct, sizeof ct);
    SetCtNumber(s, ct);
  }
  SetFactoryMode(s, false);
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

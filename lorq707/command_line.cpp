#include "lorq707/command_line.h"

#include "common/text.h"
#include "lorq707/area_layout.h"
#include "lorq707/bios_area.h"
#include "lorq707/board_groups.h"
#include "lorq707/eeprom_file.h"
#include "lorq707/item_store.h"
#include "lorq707/pcid_text.h"
#include "lorq707/revisions.h"
#include "lorq707/ui/menus.h"

namespace lorq707 {

namespace {

constexpr char kWrongParameters[] = "\nWrong parameter(s) given.";
constexpr char kHexFormatIncorrect[] = "\nNumber format incorrect! Format is Hex!";
constexpr char kDone[] = ".Done!";
constexpr char kInputString[] = "\nInput string is '%s'";
constexpr char kInputNumber[] = "\nInput number is '%s'";
constexpr char kVendorVersionFormat[] = "Vendor Version is %s\n";
constexpr char kOptionPrefix[] = "--";

constexpr char kHelpText[] =
    "COMMAND LINE PARAMETERS DESCRIPTION:"
    "\n/?                 : Show this help message."
    "\n--serialnum string : Write Serial Number to EEPROM"
    "\n--wmodel string    : Write Notebook Model to EEPROM"
    "\n--wskunum string   : Write SKU Number to EEPROM"
    "\n--wguid number     : Write GUID Number to EEPROM"
    "\n--wuuid number     : Write UUID Number to EEPROM"
    "\n--wmacid number    : Write LAN MAC address to EEPROM"
    "\n--wplatformrev     : Write Platform Revision to EEPROM"
    "\n--wzdflag          : Enable ZoomDeck flag"
    "\n--wctolocal string : Write CTO Localization Code to EEprom"
    "\n--wallpaper number : Write Wall Paper to EEprom"
    "\n--wlxwozd          : Enable Lumaplex without Instant on"
    "\n--wlxprewozd       : Enable Lumaplex Premium without Instant on"
    "\n--wlxlifewozd      : Enable Lumaplex Life without Instant on"
    "\n--wlxwzd           : Enable Lumaplex with Instant on"
    "\n--wlxprewzd        : Enable Lumaplex Premium with Instant on"
    "\n--wlxlifewzd       : Enable Lumaplex Life with Instant on"
    "\n--savetofile       : Save EEPROM to file-EEPROM.DAT"
    "\n--loadfromfile     : Program EEPROM from file-EEPROM.DAT"
    "\nExamples : lorq707 --wserialnum QT58203914"
    "\n           lorq707 --wmodel Aurel X6000"
    "\n           lorq707 --wwallpaper 01";

template <size_t N>
void Print(Lorq707State& s, const char (&text)[N]) {
  s.out().Write(text, N - 1);
}

int WrongParameters(Lorq707State& s) {
  Print(s, kWrongParameters);
  return 0;
}

bool BeginsWithOptionPrefix(const char* word) {
  return word[0] == kOptionPrefix[0] && word[1] == kOptionPrefix[1];
}

void CopyToEditBuffer(Lorq707State& s, const char* value) {
  const size_t n = pit::BoundedLength(value, kEditBufferSize - 1);
  for (size_t i = 0; i < n; ++i) s.aEditBuffer[i] = value[i];
  s.aEditBuffer[n] = '\0';
}

// --- write options without verification

// A text item takes the value up to its end and fills the field with spaces; a hex item
// takes two digits per byte, checked first ("--wwallpaper" stores its byte as it is, no
// range is checked).
enum class Value : uint8_t { kText, kHex };

struct WriteOption {
  const char* announcement;
  Value value;
  pit::Field field;
  bool adjustsPcid = false;  // the Platform Revision: then the PCID version adjustment
};

constexpr WriteOption kWriteSerial{"\nWriting Serial number......", Value::kText, area::kSerialNumber};
constexpr WriteOption kWriteModel{"\nWriting Notebook model......", Value::kText, area::kNotebookModel};
constexpr WriteOption kWriteSku{"\nWriting SKU number..........", Value::kText, area::kSkuNumber};
constexpr WriteOption kWriteCto{"\nWriting CTO Localization Code......", Value::kText, area::kCtoCode};
constexpr WriteOption kWriteGuid{"\nWriting GUID......", Value::kHex, area::kGuid};
constexpr WriteOption kWriteMac{"\nWriting MAC address......", Value::kHex, area::kMacAddress};
constexpr WriteOption kWriteUuid{"\nWriting UUID......", Value::kHex, area::kUuid};
constexpr WriteOption kWriteWallPaper{"\nWriting wallpaper value......", Value::kHex, area::kWallPaper};
constexpr WriteOption kWritePlatformRevision{"\nWriting platform revision......", Value::kText,
                                             area::kPlatformRevision, true};

int RunWriteOption(Lorq707State& s, int argc, char** argv, const WriteOption& w) {
  if (CollectOptionValue(s, argc, argv) != Collected::kValue) return WrongParameters(s);
  CopyToEditBuffer(s, s.szOptionValue);
  s.out().Write(w.announcement, pit::Length(w.announcement));
  s.out().Printf(w.value == Value::kText ? kInputString : kInputNumber, s.szOptionValue);
  if (w.value == Value::kHex) {
    if (!CheckHexDigits(s, 2 * w.field.width)) return 0;
    StoreHexText(s, w.field, s.aEditBuffer);
  } else {
    StoreGivenText(s, w.field);
  }
  if (w.adjustsPcid) AdjustPcidVersion(s);
  Print(s, kDone);
  return 0;
}

// --- read-out and verified options

struct VerifiedOption {
  pit::Field field;
  const char* fails;
  const char* success;
  int failCode;
};

constexpr VerifiedOption kVerifySerial{area::kSerialNumber, "3-write Serial No. fails", "0-write Serial No. success",
                                       kResultSerialFails};
constexpr VerifiedOption kVerifySku{area::kSkuNumber, "5-write SKU Number fails", "0-write SKU Number success",
                                    kResultSkuFails};
constexpr VerifiedOption kVerifyModel{area::kNotebookModel, "4-write Model fails", "0-write Model success",
                                      kResultModelFails};
// The CT number's success line follows the others: the item's name as the fail line has it.
constexpr VerifiedOption kVerifyCt{area::kCtNumber, "7-write System Board CT fails",
                                   "0-write System Board CT success", kResultCtFails};

int Result(Lorq707State& s, const char* line, int code) {
  s.out().Write(line, pit::Length(line));
  return code;
}

void ReadOut(Lorq707State& s, const pit::Field& field) {
  s.out().Write(reinterpret_cast<const char*>(s.aProductImage + field.offset), field.width);
}

// Stores `value` as a given text, then compares the value's length of image bytes from
// the field's start (bytes after the field included) with it.
int StoreAndVerify(Lorq707State& s, const VerifiedOption& v, const char* value) {
  CopyToEditBuffer(s, value);
  StoreGivenText(s, v.field);
  const size_t length = pit::Length(value);
  for (char& c : s.aEditBuffer) c = '\0';
  for (size_t i = 0; i < length && v.field.offset + i < kAreaSize; ++i)
    s.aEditBuffer[i] = static_cast<char>(s.aProductImage[v.field.offset + i]);
  const bool same = pit::SameText(s.aEditBuffer, value);
  return same ? Result(s, v.success, kResultSuccess) : Result(s, v.fails, v.failCode);
}

// "/SN", "/SKU": a collected value, or the read-out when there is none.
int RunCollectedVerified(Lorq707State& s, int argc, char** argv, const VerifiedOption& v) {
  switch (CollectOptionValue(s, argc, argv)) {
    case Collected::kMissing:
      ReadOut(s, v.field);
      return 0;
    case Collected::kTooLong:
      return WrongParameters(s);
    case Collected::kValue:
      break;
  }
  return StoreAndVerify(s, v, s.szOptionValue);
}

// "/Model", "/CT": argument 2 alone.
constexpr int kArgcWithOneValue = 3;

int RunArgumentVerified(Lorq707State& s, int argc, char** argv, const VerifiedOption& v) {
  if (argc < kArgcWithOneValue) {
    ReadOut(s, v.field);
    return 0;
  }
  if (argc > kArgcWithOneValue) return Result(s, v.fails, v.failCode);
  // Argument 2 whole: a quoted value with spaces is the value, not its first word.
  const char* value = argv[2];
  const size_t length = pit::BoundedLength(value, sizeof s.szOptionValue);
  if (length >= sizeof s.szOptionValue) return WrongParameters(s);
  pit::CopyText(s.szOptionValue, value, length);
  s.szOptionValue[length] = '\0';
  return StoreAndVerify(s, v, s.szOptionValue);
}

int RunUuid(Lorq707State& s, int argc) {
  constexpr char kFails[] = "6-write UUID fails";
  if (argc > 2) return Result(s, kFails, kResultUuidFails);
  auto* uuid = reinterpret_cast<uint8_t*>(s.aEditBuffer);
  DeriveUuid(s, uuid);
  s.Product().CopyIn(area::kUuid, uuid, kUuidLength, 0);
  WriteProductArea(s);
  for (int i = 0; i < kUuidLength; ++i)
    if (s.aProductImage[area::kUuid.offset + i] != uuid[i]) return Result(s, kFails, kResultUuidFails);
  return Result(s, "0-write UUID success", kResultSuccess);
}

int RunPcid(Lorq707State& s, int argc, char** argv) {
  constexpr char kInvalid[] = "2-PCID invalid";
  switch (CollectOptionValue(s, argc, argv)) {
    case Collected::kMissing:
      BuildPcidText(s);
      return 0;
    case Collected::kTooLong:
      return WrongParameters(s);
    case Collected::kValue:
      break;
  }
  if (pit::Length(s.szOptionValue) != kPcidFieldLength || argc != kArgcWithOneValue)
    return Result(s, kInvalid, kResultPcidInvalid);
  CopyToEditBuffer(s, s.szOptionValue);
  if (!ApplyPcidOption(s)) return Result(s, kInvalid, kResultPcidInvalid);
  return Result(s, "0-write PCID success", kResultSuccess);
}

// --- Zoomdeck and Lumaplex options: F6h, F7h and FDh.

int RunZoomdeck(Lorq707State& s, const ZoomdeckBytes& z) {
  StoreZoomdeck(s, z);
  Print(s, kDone);
  return 0;
}

int RunVersionOverride(Lorq707State& s, int argc, char** argv) {
  if (argc < kArgcWithOneValue || !ReadWord(argv[2], s.szVersionOverride, sizeof s.szVersionOverride) ||
      s.szVersionOverride[0] == '\0')
    return WrongParameters(s);
  s.bVersionOverride = 1;
  return RunMenus(s);
}

// --- the option table, in matching order

enum class Action : uint8_t {
  kPcid, kWrite, kSerial, kModel, kCt, kSku, kUuid, kZoomdeck, kSaveToFile, kLoadFromFile,
  kVendorVersion, kSetVersion, kHelp,
};

struct Option {
  const char* word;
  Action action;
  const WriteOption* write = nullptr;
  ZoomdeckBytes zoomdeck{};
};

const Option kOptions[] = {
    {"/pcid", Action::kPcid},
    {"/PCID", Action::kPcid},
    {"--wserialnum", Action::kWrite, &kWriteSerial},
    {"/SN", Action::kSerial},
    {"/sn", Action::kSerial},
    {"--wmodel", Action::kWrite, &kWriteModel},
    {"/Model", Action::kModel},
    {"/model", Action::kModel},
    {"/CT", Action::kCt},
    {"/ct", Action::kCt},
    {"--wskunum", Action::kWrite, &kWriteSku},
    {"/SKU", Action::kSku},
    {"/sku", Action::kSku},
    {"--wctolocal", Action::kWrite, &kWriteCto},
    {"--wguid", Action::kWrite, &kWriteGuid},
    {"--wmacid", Action::kWrite, &kWriteMac},
    {"--wuuid", Action::kWrite, &kWriteUuid},
    {"/UUID", Action::kUuid},
    {"/uuid", Action::kUuid},
    {"--wzdflag", Action::kZoomdeck, nullptr, {1, 1, kKeepLumaplex}},
    {"--wlxwozd", Action::kZoomdeck, nullptr, {0, 0, kLumaplexEdition0}},
    {"--wlxprewozd", Action::kZoomdeck, nullptr, {0, 0, kLumaplexEdition1}},
    {"--wlxlifewozd", Action::kZoomdeck, nullptr, {0, 0, kLumaplexEdition2}},
    {"--wlxwzd", Action::kZoomdeck, nullptr, {1, 0, kLumaplexEdition0}},
    {"--wlxprewzd", Action::kZoomdeck, nullptr, {1, 0, kLumaplexEdition1}},
    {"--wlxlifewzd", Action::kZoomdeck, nullptr, {1, 0, kLumaplexEdition2}},
    {"--wwallpaper", Action::kWrite, &kWriteWallPaper},
    {"--wplatformrev", Action::kWrite, &kWritePlatformRevision},
    {"--savetofile", Action::kSaveToFile},
    {"--loadfromfile", Action::kLoadFromFile},
    {"/GetVenVer", Action::kVendorVersion},
    {"/getvenver", Action::kVendorVersion},
    {"/SetZNVer", Action::kSetVersion},
    {"/setznver", Action::kSetVersion},
    {"/?", Action::kHelp},
    {"--help", Action::kHelp},
    {"/help", Action::kHelp},
    {"--HELP", Action::kHelp},
    {"/HELP", Action::kHelp},
};

const Option* FindOption(const char* word) {
  for (const Option& o : kOptions)
    if (pit::SameText(o.word, word)) return &o;
  return nullptr;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool ReadWord(const char* arg, char* word, size_t capacity) {
  while (IsSpace(*arg)) ++arg;
  size_t n = 0;
  for (; arg[n] != '\0' && !IsSpace(arg[n]); ++n) {
    if (n + 1 >= capacity) {
      word[0] = '\0';
      return false;
    }
    word[n] = arg[n];
  }
  word[n] = '\0';
  return true;
}

Collected CollectOptionValue(Lorq707State& s, int argc, char** argv) {
  char* value = s.szOptionValue;
  value[0] = '\0';
  if (argc <= 2) return Collected::kMissing;
  ++s.argIndex;
  if (!ReadWord(argv[s.argIndex], value, sizeof s.szOptionValue)) return Collected::kTooLong;
  if (BeginsWithOptionPrefix(value)) {
    value[0] = '\0';
    return Collected::kMissing;
  }
  size_t length = pit::Length(value);
  while (s.argIndex + 1 < argc) {
    ++s.argIndex;
    if (!ReadWord(argv[s.argIndex], s.szOptionWord, sizeof s.szOptionWord)) return Collected::kTooLong;
    if (BeginsWithOptionPrefix(s.szOptionWord)) {
      --s.argIndex;
      break;
    }
    const size_t add = pit::Length(s.szOptionWord);
    if (length + 1 + add >= sizeof s.szOptionValue) return Collected::kTooLong;
    value[length++] = ' ';
    for (size_t i = 0; i < add; ++i) value[length++] = s.szOptionWord[i];
    value[length] = '\0';
  }
  return Collected::kValue;
}

bool CheckHexDigits(Lorq707State& s, int n) {
  for (int i = 0; i < n; ++i) {
    if (!pit::IsHexDigit(s.aEditBuffer[i])) {
      Print(s, kHexFormatIncorrect);
      return false;
    }
  }
  return true;
}

int RunCommandLine(Lorq707State& s, int argc, char** argv) {
  s.argIndex = 1;
  if (!ReadWord(argv[1], s.szOptionWord, sizeof s.szOptionWord)) return WrongParameters(s);
  const Option* o = FindOption(s.szOptionWord);
  if (o == nullptr) return WrongParameters(s);
  switch (o->action) {
    case Action::kPcid: return RunPcid(s, argc, argv);
    case Action::kWrite: return RunWriteOption(s, argc, argv, *o->write);
    case Action::kSerial: return RunCollectedVerified(s, argc, argv, kVerifySerial);
    case Action::kSku: return RunCollectedVerified(s, argc, argv, kVerifySku);
    case Action::kModel: return RunArgumentVerified(s, argc, argv, kVerifyModel);
    case Action::kCt: return RunArgumentVerified(s, argc, argv, kVerifyCt);
    case Action::kUuid: return RunUuid(s, argc);
    case Action::kZoomdeck: return RunZoomdeck(s, o->zoomdeck);
    case Action::kSaveToFile: SaveEepromDialog(s); return 0;
    case Action::kLoadFromFile: ProgramEepromDialog(s); return 0;
    case Action::kVendorVersion: s.out().Printf(kVendorVersionFormat, kBuiltInVersion); return 0;
    case Action::kSetVersion: return RunVersionOverride(s, argc, argv);
    case Action::kHelp: Print(s, kHelpText); return 0;
  }
  return 0;
}

}  // namespace lorq707

#include "tavimo/program_sequence.h"

#include "common/text.h"
#include "tavimo/dialogue_input.h"
#include "tavimo/items.h"
#include "tavimo/tables/model_table.h"
#include "tavimo/tables/product_numbers.h"

namespace tavimo {

namespace {

// Working texts of one pass. Typed lines longer than these are cut at their length.
inline constexpr size_t kProductNumberLength = 32;
// The model text, the product number and ")": longer than the 32 characters the model set
// writes, which cuts it there.
inline constexpr size_t kModelStringSize = 80;

constexpr SequenceEnd kSucceeded{SequenceEnd::kSuccess, 0};
constexpr SequenceEnd kFailed{SequenceEnd::kFailure, 0};
constexpr SequenceEnd EndProgram(uint8_t status) { return {SequenceEnd::kEndProgram, status}; }
constexpr uint8_t kExitOk = 0;
constexpr uint8_t kExitError = 1;

constexpr const char kProductNumberPrompt[] =
    "Type the Notebook Product Number (P/N) located\non the bottom case and press Enter: ";
constexpr const char kSerialPrompt[] = "Type the serial number of this notebook and\npress Enter: ";
constexpr const char kAssetTagQuestion[] = "Is Asset tag the same as SN? 'Y' to use SN for Asset tag\n";
constexpr const char kChoiceLine[] = "Press '%c' if the platform is %s\n";
constexpr const char kAnyOtherKeyExits[] = "Any other key will exit.\n";
constexpr const char kProgramAborted[] = "Program aborted!\n";
constexpr const char kModelWriteFailed[] = "\nFailed to write model name\n";
constexpr const char kSerialWriteFailed[] = "\nFailed to write serial number\n";

// Computrace codes of the answers: bits 7 to 4 are the state, bit 0 says "configure".
constexpr uint8_t kComputraceEnable = 0x11;
constexpr uint8_t kComputraceDisable = 0x01;
constexpr uint8_t kComputraceUnchanged = 0x00;

// The board switches of the dialogue, in order: their question and their failure line.
struct SwitchStep {
  uint8_t flag;
  Switch item;
  const char* question;
  const char* failed;
};
constexpr SwitchStep kSwitchSteps[] = {
    {kRiziZizideItem, Switch::kRiziZizide, "Is Rizi Zizide supported? 'Y' to support Rizi Zizide\n",
     "\nFailed to write RiziZizide\n"},
    {kDareRovaItem, Switch::kDareRova,
     "Turn on DareRova? Press 'Y' to turn on DareRova. Press other key to turn it off\n",
     "\nFailed to write DareRova\n"},
    {kVudaViredItem, Switch::kVudaVired, "Is VudaVired enabled? 'Y' to enable VudaVired\n",
     "\nFailed to write VudaVired\n"},
};

// `count` characters of `text` after the `length` already in `to` (a buffer of `size`).
size_t Append(char* to, size_t length, size_t size, const char* text, size_t count) {
  for (size_t i = 0; i < count && text[i] != '\0' && length + 1 < size; ++i) to[length++] = text[i];
  to[length] = '\0';
  return length;
}

// `from` into `to`, cut to capacity - 1 characters.
void CopyCut(char* to, const char* from, size_t capacity) {
  to[pit::CopyText(to, from, capacity - 1)] = '\0';
}

// A line read until it is valid: shorter than `capacity` and accepted by `valid`. The prompt
// is printed before each read, after the typed-ahead keys are thrown away when `discard`.
enum class Discard : bool { kOnce, kEachTime };
template <class Valid>
void ReadUntilValid(TavimoState& s, char* text, size_t capacity, Valid valid, Discard discard, const char* format,
                    ...) __attribute__((format(printf, 6, 7)));
template <class Valid>
void ReadUntilValid(TavimoState& s, char* text, size_t capacity, Valid valid, Discard discard, const char* format,
                    ...) {
  char line[kCheckedLineLength + 1];
  for (;;) {
    if (discard == Discard::kEachTime) DiscardTypedAhead(s);
    va_list args;
    va_start(args, format);
    s.platform.out.VPrintf(format, args);
    va_end(args);
    const size_t n = ReadTypedLine(s, line, sizeof line);
    if (n < capacity && valid(line, n)) break;
  }
  CopyCut(text, line, capacity);
}

// The first blank-separated word of `line`, cut to capacity - 1 characters.
void FirstWord(const char* line, char* word, size_t capacity) {
  while (*line == ' ' || *line == '\t') ++line;
  size_t n = 0;
  while (n + 1 < capacity && line[n] != '\0' && line[n] != ' ' && line[n] != '\t') {
    word[n] = line[n];
    ++n;
  }
  word[n] = '\0';
}

// The choice prompt of a row with several models; nullptr when the key picks none.
const ModelChoice* ChooseModel(TavimoState& s, const ModelList& list) {
  if (list.count == 1) return &list.choices[0];
  for (uint8_t k = 0; k < list.count; ++k)
    Print(s, kChoiceLine, static_cast<char>('1' + k), list.choices[k].label);
  Print(s, kAnyOtherKeyExits);
  const char key = ReadAnswer(s);
  if (key >= '1' && key < static_cast<char>('1' + list.count)) return &list.choices[key - '1'];
  Print(s, kProgramAborted);
  return nullptr;
}

// The serial number, typed and written; false (after the failure line) when the write fails.
bool WriteTypedSerialNumber(TavimoState& s, char (&serial)[kSerialLength + 1]) {
  DiscardTypedAhead(s);
  Print(s, kSerialPrompt);
  ReadTypedLine(s, serial, sizeof serial);
  if (SetSerialNumber(s, serial) == kSetDone) return true;
  Print(s, kSerialWriteFailed);
  return false;
}

// "Is Asset tag the same as SN?": on "Y" the serial number becomes the asset tag (it keeps
// its 18 characters).
bool AssetTagIsSerial(TavimoState& s, const char* serial, char (&assetTag)[kAssetTagLength + 1]) {
  Print(s, kAssetTagQuestion);
  if (!IsYes(ReadAnswer(s))) return false;
  CopyCut(assetTag, serial, sizeof assetTag);
  return true;
}

// The model text, the product number and ")": the model string with the product number.
void ModelStringWith(const char* modelText, const char* productNumber, char (&modelString)[kModelStringSize]) {
  size_t length = Append(modelString, 0, sizeof modelString, modelText, pit::Length(modelText));
  length = Append(modelString, length, sizeof modelString, productNumber, kProductNumberLength);
  Append(modelString, length, sizeof modelString, ")", 1);
}

void ConfigIdStep(TavimoState& s) {
  const bool mpm = s.IsMpm();
  DiscardTypedAhead(s);
  GetConfigId(s);
  char configId[kConfigIdLength + 1];
  const auto valid = [mpm](const char* text, size_t n) {
    if (!mpm) return n <= kConfigIdLength;
    if (n != kMpmConfigIdLength) return false;
    for (size_t i = 0; i < n; ++i)
      if (!pit::IsHexDigit(text[i])) return false;
    return true;
  };
  ReadUntilValid(s, configId, mpm ? kMpmConfigIdLength + 1 : sizeof configId, valid, Discard::kOnce,
                 "Type the ConfigID (%s hex number%s) and press Enter: ", mpm ? "8" : "25",
                 mpm ? "" : " or blank space if unknown");
  const uint8_t status = SetConfigId(s, configId);
  if (status != kSetDone)
    Print(s, "\nFailed to write ConfigID (Error code: 0x%02x)%s\n", status,
          mpm ? ". The system has to be on MPM mode to use this command" : "");
  else
    GetConfigId(s);
}

void SwitchStepOf(TavimoState& s, const SwitchStep& step) {
  Print(s, "%s", step.question);
  DiscardTypedAhead(s);
  const uint8_t value = IsYes(ReadAnswer(s)) ? 1 : 0;
  if (SetSwitch(s, step.item, value) != kSetDone)
    Print(s, "%s", step.failed);
  else
    GetSwitch(s, step.item);
}

void ComputraceAndCtSteps(TavimoState& s) {
  Print(s, "Enable Computrace? 'Y' to enable, 'N' to disable, \nelse not to configure CompuTrace\n");
  DiscardTypedAhead(s);
  const char key = ReadAnswer(s);
  const uint8_t code = IsYes(key)                 ? kComputraceEnable
                       : (key == 'N' || key == 'n') ? kComputraceDisable
                                                    : kComputraceUnchanged;
  if (code != kComputraceUnchanged) {
    const uint8_t status = SetComputrace(s, code);
    if (status != kSetDone) Print(s, "\nFailed to write Computrace (Error code = 0x%02x)\n", status);
  } else {
    GetComputrace(s);
  }
  char ct[kCtNumberLength + 1];
  ReadUntilValid(s, ct, sizeof ct, [](const char*, size_t n) { return n == kCtNumberLength; }, Discard::kEachTime,
                 "Type the System Board CT number (%d character) and press Enter: ",
                 static_cast<int>(kCtNumberLength));
  if (SetCtNumber(s, ct) != kSetDone)
    Print(s, "\nFailed to write CT number\n");
  else
    GetCtNumber(s);
}

// --- the table boards

// The product number is typed; a SKU board asks whether the model string carries it, and
// writes it as the SKU number. Then the model string is written; false when that fails.
bool WriteTableModel(TavimoState& s, const ModelChoice& choice) {
  char productNumber[kProductNumberLength + 1];
  DiscardTypedAhead(s);
  Print(s, kProductNumberPrompt);
  ReadTypedLine(s, productNumber, sizeof productNumber);

  bool withProductNumber = true;
  if (s.Has(kSkuItem)) {
    Print(s, "Press '1' if want to include the Notebook P/N in the Model String\nAny other key will not "
             "include that string\n");
    DiscardTypedAhead(s);
    withProductNumber = ReadAnswer(s) == '1';
  }
  char modelString[kModelStringSize];
  if (withProductNumber) {
    ModelStringWith(choice.modelText, productNumber, modelString);
  } else {
    constexpr size_t kOpening = 2;  // " (" after the name
    const size_t textLength = pit::Length(choice.modelText);
    Append(modelString, 0, sizeof modelString, choice.modelText, textLength >= kOpening ? textLength - kOpening : 0);
  }

  if (s.Has(kSkuItem)) {
    if (SetSkuNumber(s, productNumber) != kSetDone)
      Print(s, "\nFailed to write SKU number\n");
    else
      GetSkuNumber(s);
  }
  if (SetModelName(s, modelString) == kSetDone) return true;
  Print(s, kModelWriteFailed);
  return false;
}

// The serial number, or a typed line (asked again while it is too long); false when the
// write fails.
bool WriteTableAssetTag(TavimoState& s, const char* serial) {
  char assetTag[kAssetTagLength + 1];
  if (!AssetTagIsSerial(s, serial, assetTag))
    ReadUntilValid(s, assetTag, sizeof assetTag, [](const char*, size_t) { return true; }, Discard::kEachTime,
                   "Type the Asset tag of this notebook and press Enter: ");
  if (SetAssetTag(s, assetTag) == kSetDone) return true;
  Print(s, "\nFailed to write Asset tag\n");
  return false;
}

// The steps of the board's own items: ConfigID, the switches, Computrace and the CT number
// on MPM boards; then SLP on.
void BoardItemSteps(TavimoState& s) {
  if (s.HasConfigId()) ConfigIdStep(s);
  for (const SwitchStep& step : kSwitchSteps)
    if (s.Has(step.flag)) SwitchStepOf(s, step);
  if (s.IsMpm()) ComputraceAndCtSteps(s);
  SlpOn(s);
}

// After the steps: Verify mode shows everything and ends the program; an MPM board shows
// everything and asks for corrections (`again`), else it leaves factory mode.
SequenceEnd EndOfTablePass(TavimoState& s, bool& again) {
  if (s.verifyMode) {
    ShowAll(s);
    return EndProgram(kExitOk);
  }
  if (s.IsMpm()) {
    ShowAll(s);
    Print(s, "\n\nPlease check all information above, do you want to correct them?\nSelect 'Y' to reprogram, "
             "other key will quit and you cannot modify them any more");
    DiscardTypedAhead(s);
    if (IsYes(ReadAnswer(s))) {
      again = true;
      return kSucceeded;
    }
    SetFactoryMode(s, false);
  }
  return kSucceeded;
}

// One pass of the table sequence; `again` when the correction question asks for another.
SequenceEnd TablePass(TavimoState& s, const ModelList& list, bool& again) {
  again = false;
  const ModelChoice* choice = ChooseModel(s, list);
  if (!choice) return kFailed;
  if (!WriteTableModel(s, *choice)) return EndProgram(kExitError);
  char serial[kSerialLength + 1];
  if (!WriteTypedSerialNumber(s, serial)) return EndProgram(kExitError);
  if (!WriteTableAssetTag(s, serial)) return EndProgram(kExitError);
  BoardItemSteps(s);
  return EndOfTablePass(s, again);
}

// --- the P/N boards

// The first model whose list holds the key, in search order, each list from its start.
const PnModel* FindProductNumber(const PnBoard& board, const char* typed) {
  char key[kProductNumberLength + 1];
  ProductNumberKey(typed, key, sizeof key);
  if (key[0] == '\0') return nullptr;
  for (uint8_t m = 0; m < board.modelCount; ++m)
    for (const ProductNumberSlot* entry = board.models[m].entries; (*entry)[0] != '\0'; ++entry)
      if (pit::SameTextIgnoringCase(*entry, key)) return &board.models[m];
  return nullptr;
}

const PnModel* ChoosePnModel(TavimoState& s, const PnBoard& board) {
  for (uint8_t i = 0; i < board.modelCount; ++i) {
    const PnModel& model = board.models[board.promptOrder[i]];
    Print(s, kChoiceLine, model.keyLetter, model.label);
  }
  Print(s, kAnyOtherKeyExits);
  const char key = pit::ToUpper(ReadAnswer(s));
  for (uint8_t m = 0; m < board.modelCount; ++m)
    if (key != '\0' && board.models[m].keyLetter == key) return &board.models[m];
  Print(s, kProgramAborted);
  return nullptr;
}

constexpr int kProductNumberAttempts = 2;

// The product number typed (SLP on before each prompt) until a model's list holds it, two
// tries, then the model chosen by its key; nullptr when the key picks none.
const PnModel* FindPnModel(TavimoState& s, const PnBoard& board, char (&typed)[kProductNumberLength + 1]) {
  const PnModel* model = nullptr;
  for (int attempt = 1; attempt <= kProductNumberAttempts && !model; ++attempt) {
    DiscardTypedAhead(s);
    SlpOn(s);
    Print(s, kProductNumberPrompt);
    ReadTypedLine(s, typed, sizeof typed);
    model = FindProductNumber(board, typed);
    if (!model && attempt == 1)
      Print(s, "The Product Number '%s' entered did not match\nany of those available.\n\nPlease re-enter the "
               "Product Number\n",
            typed);
  }
  if (model) return model;
  Print(s, "The Product Number '%s' entered still did not match\nany of those available.\n\n", typed);
  return ChoosePnModel(s, board);
}

// The serial number, or the first word of a typed line; false when the write fails.
bool WritePnAssetTag(TavimoState& s, const char* serial) {
  char assetTag[kAssetTagLength + 1];
  if (!AssetTagIsSerial(s, serial, assetTag)) {
    DiscardTypedAhead(s);
    Print(s, "Type the Asset tag of this notebook and\npress Enter: ");
    char line[kCheckedLineLength + 1];
    ReadTypedLine(s, line, sizeof line);
    FirstWord(line, assetTag, sizeof assetTag);
  }
  if (SetAssetTag(s, assetTag) == kSetDone) return true;
  Print(s, "\nFailed to Asset tag\n");
  return false;
}

}  // namespace

void ProductNumberKey(const char* typed, char* key, size_t capacity) {
  while (*typed == '#') ++typed;
  size_t n = 0;
  while (typed[n] != '\0' && typed[n] != '#' && n + 1 < capacity) {
    key[n] = typed[n];
    ++n;
  }
  key[n] = '\0';
}

SequenceEnd ProgramTableBoard(TavimoState& s) {
  const ModelRow* row = FindModelRow(s.boardId);
  if (!row) return kFailed;
  const ModelList& list = ModelListOf(*row, s.olderBiosFamily);
  for (;;) {
    bool again = false;
    const SequenceEnd end = TablePass(s, list, again);
    if (!again) return end;
  }
}

SequenceEnd ProgramPnBoard(TavimoState& s) {
  const PnBoard* board = FindPnBoard(s.boardId);
  if (!board) return kFailed;
  char typed[kProductNumberLength + 1];
  const PnModel* model = FindPnModel(s, *board, typed);
  if (!model) return kFailed;
  char modelString[kModelStringSize];
  ModelStringWith(model->modelText, typed, modelString);
  if (SetModelName(s, modelString) != kSetDone) {
    Print(s, kModelWriteFailed);
    return kFailed;
  }
  char serial[kSerialLength + 1];
  if (!WriteTypedSerialNumber(s, serial)) return kFailed;
  if (!WritePnAssetTag(s, serial)) return kFailed;
  if (s.verifyMode) {
    ShowAll(s);
    return EndProgram(kExitOk);
  }
  return kSucceeded;
}

}  // namespace tavimo

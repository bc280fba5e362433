/*
 * Runs one screen of the flash-block menus from drawing to storing, with RunScreen as the entry.
 * Strings, the PCID text and file names are edited in the state's shared edit line, while digit
 * items and codes use a local ChoiceField, so leaving with ESC does not alter the stored item. An
 * accepted value goes into the state first, a changed digit item has the PCID text rebuilt from
 * it, and only then is the block committed. What the menu loop must know afterwards comes back in
 * MenuRun: escapePressed, endProgram and exitStatus.
 */
#include "nk/flashblock/menu_screens.h"

#include "common/catalogue.h"
#include "common/hex.h"
#include "common/text.h"
#include "common/ui/keys.h"
#include "common/ui/label_list.h"
#include "nk/flashblock/block_pcid.h"
#include "nk/menu_input.h"
#include "nk/menu_layout.h"
#include "nk/flashblock/product_block.h"
#include "nk/flashblock/save_file.h"
#include "nk/flashblock/uuid.h"

namespace nk {

namespace {

// The nk:: prefix is needed: inside this function the plain name finds the function itself and
// hides the one that takes a console.
void Print(MenuRun& run, const char* text) { nk::Print(run.console(), text); }

// The characters of a string field up to its first zero byte.
size_t FieldTextLength(const uint8_t* field, size_t width) {
  // The width bounds the scan because a completely filled field has no zero byte to stop at.
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return n;
}

void PrintFieldText(MenuRun& run, pit::Field field) {
  const uint8_t* bytes = run.state.Field(field);
  run.console().StdWrite(reinterpret_cast<const char*>(bytes), FieldTextLength(bytes, field.width));
}

// The whole field, zero bytes included (they show as blanks).
void PrintFieldBytes(MenuRun& run, pit::Field field) {
  run.console().StdWrite(reinterpret_cast<const char*>(run.state.Field(field)), field.width);
}

// Everything behind the text is zeroed, so nothing of an earlier, longer entry is left in the
// shared line. `length` must be below kEditLineSize for the line to end in a zero.
void CopyToEditLine(MenuRun& run, const char* text, size_t length) {
  char* line = run.state.aEditLine;
  for (size_t i = 0; i < kEditLineSize; ++i) line[i] = i < length ? text[i] : 0;
}

void Commit(MenuRun& run) { CommitProductBlock(run.state, run.platform.firmware); }

// A digit item's new value is stored, the PCID follows it, the block is committed.
void CommitDigitItem(MenuRun& run) {
  // This must precede the commit, or the block would be written with a PCID text that lacks the
  // new value. BuildPcid also overwrites the edit line, so nothing still needed may be in it.
  BuildPcid(run.state);
  Commit(run);
}


// ---------------------------------------------------------------------------------------
// String screens

// Where each string screen stores its text, by StringScreenIndex.
constexpr pit::Field kStringFields[] = {kSerialNumber, kNotebookModel, kSkuNumber, kCtoCode, kCtNumber};

// `index` picks both the screen's text and its field, so kStringScreens and kStringFields must
// keep the same order. The stored field is only read until the editor accepts; Enter on an
// unchanged text stores and commits it again.
void RunStringScreen(MenuRun& run, uint8_t index) {
  pit::Console& con = run.console();
  const StringScreenText& s = kStringScreens[index];
  const pit::Field field = kStringFields[index];
  const uint8_t* bytes = run.state.Field(field);
  const size_t length = FieldTextLength(bytes, field.width);
  DrawStringScreen(con, s, reinterpret_cast<const char*>(bytes), length);
  // The editor works on this copy, which is why the ESC path below has nothing to restore.
  CopyToEditLine(run, reinterpret_cast<const char*>(bytes), length);
  if (EditString(con, run.state.aEditLine, kEditLineSize, s.max, BracketColumn(s.label), kFirstRow) !=
      EditAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  StoreString(run.state, field, run.state.aEditLine);
  Commit(run);
}

// ---------------------------------------------------------------------------------------
// One-digit screens

// Where each one-digit screen stores its value, by DigitScreenIndex.
constexpr pit::Field kDigitFields[] = {kKeyboardType, kOsSku, kZoomdeckMode, kBurningSwVersion, kWwanUndp,
                                       kWwanAntenna, kGpsAntenna, kLumaplexEdition, kOddConfig, kWin7Config,
                                       kImageId, kEStarLogo};

// The item's digits as stored, as a choice field shows them (a value above 15 as a space).
struct DigitText {
  char text[pit::ui::kMaxChoiceWidth + 1] = {};
};
// `width` may not exceed kMaxChoiceWidth; the zero-initialised array then supplies the terminator.
DigitText DigitsOf(const uint8_t* bytes, int width) {
  DigitText d;
  for (int i = 0; i < width; ++i) d.text[i] = pit::DigitOrSpace(bytes[i]);
  return d;
}

// Compares characters, not bytes, because the way back is not exact: a stored FFh is shown as a
// space, and converting that space would store 20h. Callers convert only when this returns false.
bool Unchanged(const ChoiceField& field, const DigitText& stored) {
  for (size_t i = 0; i < field.ed.width; ++i)
    if (field.ed.value[i] != stored.text[i]) return false;
  return true;
}

// The current value is shown through the screen's own format, then edited as a single character in
// a local field. kDigitScreens and kDigitFields are both subscripted by `index` and must stay in
// step.
void RunDigitScreen(MenuRun& run, uint8_t index) {
  pit::Console& con = run.console();
  const DigitScreenText& s = kDigitScreens[index];
  uint8_t* value = run.state.Field(kDigitFields[index]);
  con.Clear();
  Print(run, s.label);
  con.StdPrintf(s.format, *value);
  Print(run, "]\n\n");
  DrawDigitScreenBody(con, s);

  const DigitText stored = DigitsOf(value, 1);
  ChoiceField field = CharacterField(stored.text, 1, s.allowed, BracketColumn(s.label), kFirstRow);
  if (ReadCharacterChoice(con, field) != ChoiceAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  // Enter alone keeps the stored byte as it is.
  if (!Unchanged(field, stored)) *value = pit::HexValueOr20(field.ed.value[0]);
  // Reached for an unchanged value too, so Enter alone still rebuilds the PCID text and commits
  // the block.
  CommitDigitItem(run);
}

// ---------------------------------------------------------------------------------------
// Platform Revision

void RunRevisionScreen(MenuRun& run) {
  pit::Console& con = run.console();
  uint8_t* revision = run.state.Field(kPlatformRevision);
  con.Clear();
  con.StdPrintf("%s%X%X%X]\n", kRevisionLabel, revision[0], revision[1], revision[2]);
  DrawRevisionScreenBody(con);

  // The revision is three bytes with one digit each, so "123" stands for the bytes 1, 2 and 3, not
  // for one packed number.
  const DigitText stored = DigitsOf(revision, kPlatformRevision.width);
  ChoiceField field = CharacterField(stored.text, kPlatformRevision.width, kRevisionDigits,
                                     BracketColumn(kRevisionLabel), kFirstRow);
  if (ReadCharacterChoice(con, field) != ChoiceAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  // One changed character is enough to have all three bytes written again from the field.
  if (!Unchanged(field, stored))
    for (int i = 0; i < kPlatformRevision.width; ++i) revision[i] = pit::HexValueOr20(field.ed.value[i]);
  CommitDigitItem(run);
}

// ---------------------------------------------------------------------------------------
// Paged screens: Channel ID and Wallpaper

// Where each paged screen stores its code, by PagedScreenIndex.
constexpr pit::Field kPagedFields[] = {kChannelId, kWallpaper};

// Edits a code that is one byte in the block and two hex digits on the screen. The list below the
// field is drawn page by page while the field itself lives across page turns.
void RunPagedScreen(MenuRun& run, uint8_t index) {
  pit::Console& con = run.console();
  const PagedScreenText& s = kPagedScreens[index];
  uint8_t* value = run.state.Field(kPagedFields[index]);
  DigitText stored;
  // Fills the first two characters; the zeros already in `stored` end the text.
  pit::PutHexByte(stored.text, *value);
  const int listRow = DrawPagedScreenHead(con, s, stored.text);

  // Channel ID and Wallpaper take the codes the catalogue accepts, digit by digit as they
  // are typed; a stored code outside them is still kept by Enter alone.
  ChoiceField field = CodeField(stored.text, pit::Feature(s.item), BracketColumn(s.label), kFirstRow);

  // Page 1 turns to page 2 with PgDn (or "Q"), page 2 back with PgUp (or "I").
  pit::ui::PagedList pages = CodePages();
  // An answer that is neither ESC nor an accepted code, such as a page turn, comes round again and
  // draws whatever page `pages` is on. The field is declared outside the loop, so digits already
  // typed survive the turn.
  for (;;) {
    con.SetCursor(1, listRow);
    PrintCodePage(con, s, s.pages[pages.page()]);
    const ChoiceAnswer answer = ReadCharacterChoice(con, field, &pages);
    if (answer == ChoiceAnswer::kEscape) {
      run.escapePressed = true;
      return;
    }
    if (answer == ChoiceAnswer::kAccepted) break;
  }
  // Packs the two digits back into the byte: "1A" gives 1 * 16 + 10 = 26, which is 1Ah.
  if (!Unchanged(field, stored))
    *value = static_cast<uint8_t>(pit::HexValueOr20(field.ed.value[0]) * 16 +
                                  pit::HexValueOr20(field.ed.value[1]));
  CommitDigitItem(run);
}

// ---------------------------------------------------------------------------------------
// UUID

static_assert(kUuid.width == kUuidBytes);

// A plain key's character; 0 for an extended key.
char ReadPlainKey(pit::Console& console) { return pit::ui::ReadKey(console).Char(); }

// Left only by ESC, and every way out commits the block (changed or not).
void RunUuidScreen(MenuRun& run) {
  pit::Console& con = run.console();
  for (;;) {
    DrawUuidScreen(con, run.state.Field(kUuid));
    const char k = ReadPlainKey(con);
    if (k == pit::key::kEsc) break;
    // Other keys, extended ones included since they read as 0, only cause the screen to be drawn
    // again.
    if (k != '1') continue;
    con.SetCursor(kUuidChoiceColumn, kUuidChoiceRow);
    con.PutChar('1');
    // The "1" must be confirmed with Enter. A different second key, even ESC, cancels the request
    // and returns to the screen instead of leaving it.
    if (ReadPlainKey(con) == pit::key::kEnter) GenerateUuid(run.state, run.platform.firmware);
  }
  // ESC is the normal way out here, so the flag is set although the block is committed. This
  // screen commits once on leaving, however many UUIDs were generated.
  run.escapePressed = true;
  Commit(run);
}

// ---------------------------------------------------------------------------------------
// PCID

// Shown length by the stored text's second character.
constexpr int kPcidShownLengthV0 = 19;
// The constant is picked by the character itself: '0' shows 19 characters, '1' shows 20 and
// anything else 25.
constexpr int kPcidShownLengthV1 = 20;
constexpr int kPcidShownLengthFull = 25;

// Edits a copy of the PCID text, has CheckPcid judge that copy, and only then touches the stored
// text and the items taken from it.
void RunPcidScreen(MenuRun& run) {
  pit::Console& con = run.console();
  char* pcid = reinterpret_cast<char*>(run.state.Field(kPcidText));
  // Chosen from the stored text before editing, so typing a different version does not change it.
  const int shown = pcid[1] == '0' ? kPcidShownLengthV0
                    : pcid[1] == '1' ? kPcidShownLengthV1
                                     : kPcidShownLengthFull;
  const size_t length = FieldTextLength(run.state.Field(kPcidText), kPcidText.width);
  DrawPcidScreen(con, pcid, length, shown);
  CopyToEditLine(run, pcid, length);

  // With the last argument set, the limit follows the version character being typed, and the
  // field's width remains the upper bound.
  if (EditString(con, run.state.aEditLine, kEditLineSize, kPcidText.width, BracketColumn(kPcidLabel),
                 kFirstRow, true) != EditAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  // CheckPcid reads the edit line, so a refused text has not reached the block. It also sets the
  // PCID version from position 1 alone.
  if (!CheckPcid(run.state, run.platform, true)) return;  // its message and key are done
  for (int i = 0; i < shown; ++i) pcid[i] = run.state.aEditLine[i];
  // Must follow the copy, since ApplyPcid reads the stored text and not the edit line. It replaces
  // the version CheckPcid set with the two-digit value of positions 0 and 1.
  ApplyPcid(run.state);
  Commit(run);
}

// ---------------------------------------------------------------------------------------
// Read Product Information

void RunReadOut(MenuRun& run) {
  // Only the model and the SKU number are cut at their first zero byte; the other string fields
  // are printed at full width, which keeps their closing brackets in place.
  pit::Console& con = run.console();
  DrawReadOutHeader(con);
  Print(run, "Notebook Model        : [");
  PrintFieldText(run, kNotebookModel);
  Print(run, "]\nSKU Number            : [");
  PrintFieldText(run, kSkuNumber);
  Print(run, "]\nCTO Localization Code : [LOC#");
  PrintFieldBytes(run, kCtoCode);
  Print(run, "]\nSerial Number         : [");
  PrintFieldBytes(run, kSerialNumber);
  Print(run, "]\nUUID Number           : [");
  const uint8_t* uuid = run.state.Field(kUuid);
  // There is no zero padding, so the bytes 05h and A0h come out as "5A0" and the line's length
  // varies with the value.
  for (int i = 0; i < kUuid.width; ++i) con.StdPrintf("%X", uuid[i]);
  Print(run, "]\n");
  // The OS SKU line for the values that have a label.
  const uint8_t osSku = *run.state.Field(kOsSku);
  // The label is looked up by a one-character string. A value above 15 becomes a space here, and
  // when no label is found the whole line is left out.
  const char code[2] = {pit::DigitOrSpace(osSku), 0};
  if (const pit::SelectionLabel* label =
          pit::FindSelectionLabel(pit::Feature(pit::FeatureId::kOSSKU), code))
    con.StdPrintf("OS SKU                :%s\n", label->text);
  const uint8_t* revision = run.state.Field(kPlatformRevision);
  con.StdPrintf("Platform Revision     : [%X%X%X]\n", revision[0], revision[1], revision[2]);
  Print(run, "PCID                  : [");
  PrintFieldBytes(run, kPcidText);
  Print(run, "]\nSystem Board CT Number: [");
  PrintFieldBytes(run, kCtNumber);
  Print(run, "]\n\n\n\n\n\n\n");
  FinishReadOut(con);
}

// ---------------------------------------------------------------------------------------
// Save and program

bool EditFileName(MenuRun& run) {
  // Qualified because the plain name would find this wrapper, whose parameters differ. The
  // accepted name is left in the edit line, where both callers pick it up.
  if (nk::EditFileName(run.console(), run.state.aEditLine, kEditLineSize)) return true;
  run.escapePressed = true;
  return false;
}

void RunSaveScreen(MenuRun& run) {
  DrawSaveScreen(run.console());
  if (!EditFileName(run)) return;
  // A file that cannot be opened ends the program with its own exit status; after other results
  // the screen simply returns.
  if (SaveBlockFile(run.state, run.platform, run.state.aEditLine) == SaveResult::kCannotOpenFile) {
    run.endProgram = true;
    run.exitStatus = kExitCannotOpenFile;
  }
}

void RunProgramScreen(MenuRun& run) {
  DrawProgramScreen(run.console());
  if (!EditFileName(run)) return;
  const ProgramResult result = ProgramBlockFile(run.state, run.platform, run.state.aEditLine);
  // Unlike saving, a failure here does not end the program: its message stays up until a key is
  // pressed. A null message means there is nothing to report, and the screen returns at once.
  if (const char* message = ProgramResultMessage(result)) {
    run.console().SetCursor(kProgramErrorColumn, kFileMessageRow);
    Print(run, message);
    pit::ui::WaitKeyPress(run.console());
  }
}

}  // namespace

// `index` matters only to the string, digit and paged kinds, where it subscripts that kind's own
// tables. It must therefore be valid for the `kind` it is passed with; the same number means a
// different item in each.
void RunScreen(MenuRun& run, ScreenKind kind, uint8_t index) {
  switch (kind) {
    case ScreenKind::kString: RunStringScreen(run, index); break;
    case ScreenKind::kDigit: RunDigitScreen(run, index); break;
    case ScreenKind::kPaged: RunPagedScreen(run, index); break;
    case ScreenKind::kRevision: RunRevisionScreen(run); break;
    case ScreenKind::kUuidScreen: RunUuidScreen(run); break;
    case ScreenKind::kPcidScreen: RunPcidScreen(run); break;
    case ScreenKind::kReadOut: RunReadOut(run); break;
    case ScreenKind::kSave: RunSaveScreen(run); break;
    case ScreenKind::kProgram: RunProgramScreen(run); break;
  }
}

}  // namespace nk

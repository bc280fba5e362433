#include "pelm/PELM.h"

#include "common/console.h"
#include "common/pcid_pack.h"
#include "pelm/bios_path.h"
#include "pelm/ec_path.h"
#include "pelm/help_screens.h"
#include "pelm/item_commands.h"
#include "pelm/command_line_state.h"
#include "pelm/startup.h"
#include "pelm/command_text.h"
#include "pelm/smbios_reader.h"
#include "pelm/ui/menus.h"
#include "pelm/file_dialogs.h"
#include "pelm/ec_commands.h"
#include "pelm/flash_path.h"
#include "pelm/image.h"
#include "pelm/platform_class.h"

namespace pelm {

namespace {

using pit::ProductItems;

// Result lines and their exit statuses.
constexpr char kOkLine[] = "    OK !!!\n";
constexpr char kFailLine[] = "    Fail !!!\n";
constexpr char kPcidInvalidLine[] = "    PCID invalid !!!\n";
constexpr char kUuidFailsLine[] = "    write UUID fails !!!\n";
constexpr char kSerialFailsLine[] = "    write Serial No. fails !!!\n";
constexpr char kModelFailsLine[] = "    write Model fails !!!\n";
constexpr char kSkuFailsLine[] = "    write SKU Number fails !!!\n";
constexpr char kCtFailsLine[] = "    Write System Board CT fails\n";
constexpr char kDataMatchLine[] = "   Data match !!!\n";
constexpr char kDataMismatchLine[] = "   Data don't match !!!\n";

constexpr int kExitAutoRunFailed = 1;
constexpr int kExitPciFailure = kPciReadExitStatus;
constexpr int kExitPcidInvalid = 2;
constexpr int kExitSerialFails = 3;
constexpr int kExitModelFails = 4;
constexpr int kExitSkuFails = 5;
constexpr int kExitUuidFails = 6;
constexpr int kExitCtFails = 7;

// A command either returns normally (the shutdown decides the status by the exit flag) or
// ends the program early with its own status.
constexpr int kReturnNormally = -1;

// Number of command-line words that selects the platform error screen.
constexpr int kErrorScreenWords = 5;

void PrintLine(PelmCommandLine& run, const char* line) { run.platform.out.Printf("%s", line); }

// Flash part ID (EC path; the banner shows it), a cleared image and a fresh read of the block:
// what every command but /GetVenVer, /clean and the error screen starts with.
void vPrepareCommand(PelmCommandLine& run) {
  PelmState& s = run.s;
  vReadSPIID(s);
  vClearSPIBuffer(s);
  vReadBlock(s);
}

int vRunMenus(PelmCommandLine& run) {
  vPrepareCommand(run);
  vKeyboardInterfaceOn(run.s);
  return RunPelmMenus(run.s, run.platform, BannerOf(run));
}

// The checked writes of /SN, /Model and /SKU: the value into both buffers, the block
// written, then the buffers compared.
struct CheckedWrite {
  const char* word;
  int item;
  const char* failLine;
  int failStatus;
};

constexpr CheckedWrite kCheckedWrites[] = {
    {"/SN", kItemSerialNumber, kSerialFailsLine, kExitSerialFails},
    {"/Model", kItemNotebookModel, kModelFailsLine, kExitModelFails},
    {"/SKU", kItemSKUNumber, kSkuFailsLine, kExitSkuFails},
};

// The one-word read-outs: the same line as /T:1 /I:n /r.
struct ReadOut {
  const char* word;
  int item;
};

constexpr ReadOut kReadOuts[] = {
    {"/PCID", kItemPCID},   {"/SN", kItemSerialNumber}, {"/Model", kItemNotebookModel},
    {"/SKU", kItemSKUNumber}, {"/CT", kItemCTNumber},
};

bool BuffersEqual(const char* a, const char* b, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// One word

int vCleanCommand(PelmCommandLine& run) {
  PelmState& s = run.s;
  if (s.int15Support) {
    vCleanSPIRomINT15(s);
  } else {
    // The EC path sends the image as it stands: cleared, 256 bytes of FFh.
    vClearSPIBuffer(s);
    vCleanSPIRom(s);
  }
  return kReturnNormally;
}

int vUuidCommand(PelmCommandLine& run) {
  PelmState& s = run.s;
  vPrepareCommand(run);
  if (!vGenerateCommandLineUUID(s)) return kExitPciFailure;
  vWriteBlock(s);
  run.platform.console.Clear();
  if (!BuffersEqual(s.items.aOldUUIDNumber, s.items.aNewUUIDNumber, pit::kUUIDFieldLength)) {
    PrintLine(run, kUuidFailsLine);
    return kExitUuidFails;
  }
  PrintLine(run, kOkLine);
  return kReturnNormally;
}

int vAutoDatCommand(PelmCommandLine& run) {
  vPrepareCommand(run);
  const int result = vAutoRun(run.s);
  if (result == kAutoRunPciError) return kExitPciFailure;
  if (result != 0) {
    PrintLine(run, kFailLine);
    return kExitAutoRunFailed;
  }
  return kReturnNormally;
}

int vOneWord(PelmCommandLine& run, const char* word) {
  pit::StdOut& out = run.platform.out;
  if (WordIs(word, "/GetVenVer")) {
    out.Printf("\n");
    out.Printf("   Vendor Version is %s\n ", kVendorVersion);
    return kReturnNormally;
  }
  if (WordIs(word, "/clean")) return vCleanCommand(run);
  if (WordIs(word, "auto.dat")) return vAutoDatCommand(run);
  if (WordIs(word, "/UUID")) return vUuidCommand(run);
  if (WordIs(word, "1")) {
    // Simulates the older board's behaviour: the EC block read sends no flash address.
    run.s.bCheckOldk417Platform = kOldK417Mode;
    return vRunMenus(run);
  }
  vPrepareCommand(run);
  if (WordIs(word, "/help")) {
    vShowHelp(run);
    return kReturnNormally;
  }
  for (const ReadOut& r : kReadOuts) {
    if (WordIs(word, r.word)) {
      vReadItem(run.s, out, kIdentityTable, r.item);
      return kReturnNormally;
    }
  }
  return kReturnNormally;  // any other word: nothing
}

// ---------------------------------------------------------------------------------------
// Two words

int vPcidCommand(PelmCommandLine& run) {
  ProductItems& it = run.s.items;
  vCopyPCIDValue(it, run.PArray);
  const int result = DmiFormClass(it.bCheckPlatform) ? pit::vCheckDMIStringItem(it)
                                                     : pit::vCheckPCIDStringItem(it);
  if (result != pit::kPcidOk) {
    PrintLine(run, kPcidInvalidLine);
    return kExitPcidInvalid;
  }
  // Nothing in memory tells a failed write from a good one: the paths report nothing, so
  // "    write PCID fails !!!\n" (status 1) has no occasion here.
  vUnpackPCIDValue(it);
  vWriteBlock(run.s);
  run.platform.console.Clear();
  PrintLine(run, kOkLine);
  return kReturnNormally;
}

int vCheckedWrite(PelmCommandLine& run, const CheckedWrite& w) {
  ProductItems& it = run.s.items;
  vCopyIdentityValue(it, w.item, run.PArray);
  vWriteBlock(run.s);
  run.platform.console.Clear();
  const IdentityBuffers b = IdentityBuffersOf(it, w.item);
  if (!BuffersEqual(b.oldValue, b.newValue, b.size)) {
    PrintLine(run, w.failLine);
    return w.failStatus;
  }
  PrintLine(run, kOkLine);
  return kReturnNormally;
}

int vCtCommand(PelmCommandLine& run) {
  ProductItems& it = run.s.items;
  vCopyIdentityValue(it, kItemCTNumber, run.PArray);
  vWriteBlock(run.s);
  run.platform.console.Clear();
  // The word itself is compared: a value longer than the 14 characters written fails.
  if (!TextMatches(run.PArray, it.aOldCTNumber, sizeof it.aOldCTNumber)) {
    PrintLine(run, kCtFailsLine);
    return kExitCtFails;
  }
  PrintLine(run, kOkLine);
  return kReturnNormally;
}

int vTwoWords(PelmCommandLine& run, const char* word, const char* value) {
  if (WordIs(word, "/SetZNVer")) {
    ClearText(run.ZNver, sizeof run.ZNver);
    CopyValue(run.ZNver, value, kZNverLength);
    run.verindex = 1;
    return vRunMenus(run);
  }
  vPrepareCommand(run);
  run.PArray = value;
  if (WordIs(word, "/PCID")) return vPcidCommand(run);
  for (const CheckedWrite& w : kCheckedWrites) {
    if (WordIs(word, w.word)) return vCheckedWrite(run, w);
  }
  if (WordIs(word, "/CT")) return vCtCommand(run);
  if (WordIs(word, "/f")) {
    vWriteReportFile(run.s, value);
    return kReturnNormally;
  }
  vShowHelp(run);
  return kReturnNormally;
}

// ---------------------------------------------------------------------------------------
// Three and four words: /T:n /I:n /r, /w value, /c value

int vItemCommand(PelmCommandLine& run, char** words, int count) {
  vPrepareCommand(run);
  int table = 0;
  int item = 0;
  const bool addressed =
      ParseTableWord(words[0], table) && ParseItemWord(words[1], table, item);
  const char* mode = words[2];
  if (addressed && count == 3 && WordIs(mode, "/r")) {
    vReadItem(run.s, run.platform.out, table, item);
    return kReturnNormally;
  }
  if (addressed && count == 4 && WordIs(mode, "/w")) {
    run.PArray = words[3];
    const WriteOutcome outcome = vWriteItem(run.s, table, item, run.PArray);
    if (outcome == WriteOutcome::kPciFailure) return kExitPciFailure;
    run.platform.console.Clear();
    if (outcome == WriteOutcome::kPrintsOk) PrintLine(run, kOkLine);
    return kReturnNormally;
  }
  if (addressed && count == 4 && WordIs(mode, "/c")) {
    run.PArray = words[3];
    if (vCompareItem(run.s, table, item, run.PArray)) {
      PrintLine(run, kDataMatchLine);
    } else {
      PrintLine(run, kDataMismatchLine);
      run.exitFlag = 1;
    }
    return kReturnNormally;
  }
  vShowHelp(run);
  return kReturnNormally;
}

// ---------------------------------------------------------------------------------------

int vDispatch(PelmCommandLine& run, int words, char** word) {
  if (run.s.items.bCheckPlatform == kUnknownPlatformClass) words = kErrorScreenWords;
  switch (words) {
    case 0:
      return vRunMenus(run);
    case 1:
      return vOneWord(run, word[0]);
    case 2:
      return vTwoWords(run, word[0], word[1]);
    case 3:
    case 4:
      return vItemCommand(run, word, words);
    case kErrorScreenWords:
      vShowErrorScreen(run);
      return kReturnNormally;
    default:
      vPrepareCommand(run);
      vShowHelp(run);
      return kReturnNormally;
  }
}

// Normal cursor; on the EC path the controller's output drained and the keyboard
// interface on again.
void vShutdown(PelmState& s) {
  s.console().SetCursorShape(pit::CursorShape::kUnderline);
  if (!s.int15Support) wait_EC_OBE(s.firmware());
  vKeyboardInterfaceOn(s);
}

}  // namespace

void vKeyboardInterfaceOn(PelmState& s) {
  if (!s.int15Support) send64cmd(s.firmware(), kKbcEnableKeyboard);
}

}  // namespace pelm

int PelmMain(int argc, char** argv, pit::Platform& platform) {
  pelm::PelmState state(platform);
  pelm::PelmCommandLine run{state, platform};
  const int words = argc > 1 ? argc - 1 : 0;
  char** word = argc > 1 ? argv + 1 : argv;
  if (!pelm::vStartUp(run, words)) {
    // The operator left the start-up revision repair with Esc.
    pelm::vShutdown(state);
    return 0;
  }
  int status = pelm::vDispatch(run, words, word);
  pelm::vShutdown(state);
  if (status == pelm::kReturnNormally) status = run.exitFlag ? 1 : 0;
  return status;
}

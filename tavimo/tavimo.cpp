// Program entry of Tavimo: the command line, the start menu and the board dispatch.
#include "tavimo/tavimo.h"

#include "common/text.h"
#include "tavimo/items.h"
#include "tavimo/program_sequence.h"
#include "tavimo/save_restore.h"
#include "tavimo/startup.h"
#include "tavimo/tavimo_state.h"

namespace tavimo {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitError = 1;

enum class Mode : uint8_t { kHelp, kProgram, kVerify, kDisplay, kRestore, kSave, kFactoryMode, kUuidReset, kOther };

// The second character of argument 1. Letters are taken as written: "-D" is no option.
struct OptionRow {
  char letter;
  Mode mode;
};
constexpr OptionRow kOptions[] = {
    {'h', Mode::kHelp},    {'v', Mode::kVerify},      {'d', Mode::kDisplay},   {'r', Mode::kRestore},
    {'s', Mode::kSave},    {'f', Mode::kFactoryMode}, {'x', Mode::kUuidReset},
};

// Keys of the start menu, in either case; any other key ends the program.
constexpr OptionRow kMenuKeys[] = {
    {'P', Mode::kProgram}, {'D', Mode::kDisplay}, {'S', Mode::kSave}, {'R', Mode::kRestore}, {'X', Mode::kUuidReset},
};

constexpr const char kDescription[] = "Notebook Serial Number, Model and other Information programming utility.\n";
constexpr const char kUsage[] =
    "Usage:\tTavimo.exe -d\t:Run in Display mode only\n"
    "\tTavimo.exe -x\t:Reset UUID\n"
    "\tTavimo.exe -s\t:Save system info to file\n"
    "\tTavimo.exe -r\t:Restore system info from file\n";
constexpr const char* kStartMenu[] = {
    "Press 'P' To Program Model, Serial Number and other information\n",
    "Press 'D' To Display Model, Serial Number and other information\n",
    "Press 'S' To Save Current System Information\n",
    "Press 'R' To Restore System Information Created by Save Command\n",
    "Press 'X' To reset the UUID on next power cycle\nAny other key will exit.\n",
};
constexpr const char kProcessAborted[] = "Process aborted or an error occurred.\n";

// -f: the third character chooses. "r" reads and prints the factory mode and changes
// nothing (a read never changes the machine); "1" switches the factory mode on, any
// other character off.
constexpr char kFactoryModeRead = 'r';
constexpr char kFactoryModeOn = '1';

Mode ModeOf(const OptionRow* rows, size_t count, char letter, bool eitherCase) {
  for (size_t i = 0; i < count; ++i)
    if (rows[i].letter == (eitherCase ? pit::ToUpper(letter) : letter)) return rows[i].mode;
  return Mode::kOther;
}

Mode ModeOfArgument(const char* argument) {
  if (argument[0] == '\0') return Mode::kOther;
  return ModeOf(kOptions, sizeof kOptions / sizeof kOptions[0], argument[1], false);
}

Mode StartMenu(TavimoState& s) {
  CheckKnownUuid(s);
  for (const char* line : kStartMenu) s.platform.out.Printf("%s", line);
  const char key = static_cast<char>(s.platform.console.ReadKey());
  return ModeOf(kMenuKeys, sizeof kMenuKeys / sizeof kMenuKeys[0], key, true);
}

void PrintUsage(TavimoState& s) {
  s.platform.out.Printf("%s", kDescription);
  s.platform.out.Printf("%s", kUsage);
}

void ResetUuid(TavimoState& s) {
  if (RequestUuidReset(s)) s.platform.out.Printf("The computer UUID will be reset once the power is cycled\n");
}

void FactoryMode(TavimoState& s, char choice) {
  if (choice == kFactoryModeRead) {
    GetFactoryMode(s);
    return;
  }
  SetFactoryMode(s, choice == kFactoryModeOn);
}

// Not supported: the lines, then what can be read of the board, shown (also in Save mode:
// no save file is written for a board Tavimo does not serve).
int NotSupported(TavimoState& s) {
  s.saveMode = false;
  pit::StdOut& out = s.platform.out;
  out.Printf("\nYour notebook is not supported by this utility.\nYou should check RTD to find the correct "
             "utility for this platform\n\n");
  out.Printf("Attempting to read system information................\n");
  out.Printf("System Board ID = 0x%0x\n", s.boardId);
  GetModelName(s);
  GetSerialNumber(s);
  return kExitError;
}

// Program, Save and Restore on the board.
int Dispatch(TavimoState& s) {
  if (!s.board) return NotSupported(s);
  if (s.saveMode || s.restoreMode) {
    if (SaveOrRestore(s)) return kExitOk;
    Print(s, "%s", kProcessAborted);
    return kExitError;
  }
  if (s.board->kind == BoardKind::kProductNumber) {
    const SequenceEnd end = ProgramPnBoard(s);
    return end.kind == SequenceEnd::kEndProgram ? end.exitStatus : kExitOk;  // whatever the sequence said
  }
  const SequenceEnd end = ProgramTableBoard(s);
  if (end.kind == SequenceEnd::kEndProgram) return end.exitStatus;
  if (end.kind == SequenceEnd::kSuccess) {
    Print(s, "System board successfully programmed!\n");
    return kExitOk;
  }
  Print(s, "Error programming the System Board!\n");
  return kExitError;
}

int Run(TavimoState& s, int argc, char** argv) {
  PrintBanner(s);
  IdentifyBoard(s);
  const char* argument = argc > 1 ? argv[1] : nullptr;
  const Mode mode = argument ? ModeOfArgument(argument) : StartMenu(s);
  switch (mode) {
    case Mode::kHelp:
      PrintUsage(s);
      return kExitOk;
    case Mode::kDisplay:
      ShowAll(s);
      return kExitOk;
    case Mode::kFactoryMode:
      FactoryMode(s, argument[2]);
      return kExitOk;
    case Mode::kUuidReset:
      ResetUuid(s);
      return kExitOk;
    case Mode::kVerify:
      s.verifyMode = true;
      return Dispatch(s);
    case Mode::kProgram:
      return Dispatch(s);
    case Mode::kSave:
      s.saveMode = true;
      return Dispatch(s);
    case Mode::kRestore:
      s.restoreMode = true;
      return Dispatch(s);
    case Mode::kOther:
      break;
  }
  if (argument) {
    PrintUsage(s);
  } else {
    s.platform.out.Printf("Program Aborted!\n");
  }
  return kExitError;
}

}  // namespace
}  // namespace tavimo

int TavimoMain(int argc, char** argv, pit::Platform& platform) {
  tavimo::TavimoState state(platform);
  return tavimo::Run(state, argc, argv);
}

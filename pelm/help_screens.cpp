#include "pelm/help_screens.h"

#include "common/console.h"
#include "pelm/bios_path.h"
#include "pelm/ui/menus.h"
#include "pelm/platform_id.h"
#include "pelm/platform_table.h"

namespace pelm {

namespace {

constexpr char kPauseText[] = "Press any key to continue . . .";

struct HelpLine {
  const char* description;  // printed with the example as its %s
  const char* example;
};

constexpr HelpLine kSyntaxLines[] = {
    {"       Information about the command     : %s", "PELM /help \n"},
    {"       Get the version of Utility        : %s", "PELM /GetVenVer \n"},
    {"       Simulate R592 behavior in K417    : %s", "PELM 1 \n"},
    {"       Write the EEPROM by DAT file      : %s", "PELM auto.dat \n"},
    {"       Save EEPROM data to file          : %s", "PELM /F filename \n"},
    {"       Compare EEPROM value              : %s", "PELM /T:n /I:n [/c value] \n"},
};

// Table 1 items with a help line (the FCC IDs have none).
constexpr HelpLine kIdentityHelpLines[] = {
    {"       Read<Write> Serial Number         : %s", "PELM /T:1 /I:1 /r<w> \n"},
    {"       Read<Write> Notebook Model        : %s", "PELM /T:1 /I:2 /r<w> \n"},
    {"       Read<Write> GUID Number           : %s", "PELM /T:1 /I:3 /r<w> \n"},
    {"       Read<Write> UUID Number           : %s", "PELM /T:1 /I:4 /r<w> \n"},
    {"       Read<Write> SKU Number            : %s", "PELM /T:1 /I:5 /r<w> \n"},
    {"       Read<Write> CTO Localization Code : %s", "PELM /T:1 /I:6 /r<w> \n"},
    {"       Read<Write> System Board CT Number: %s", "PELM /T:1 /I:7 /r<w> \n"},
    {"       Read<Write> PCID                  : %s", "PELM /T:1 /I:8 /r<w> \n"},
    {"       Read<Write> Warranty Start Date   : %s", "PELM /T:1 /I:11 /r<w> \n"},
};

// Table 2 items 2 to 16 (the version has none).
constexpr HelpLine kFeatureHelpLines[] = {
    {"       Read<Write> Platform Revision     : %s", "PELM /T:2 /I:2 /r<w> \n"},
    {"       Read<Write> Keyboard Type         : %s", "PELM /T:2 /I:3 /r<w> \n"},
    {"       Read<Write> Channel ID            : %s", "PELM /T:2 /I:4 /r<w> \n"},
    {"       Read<Write> OS SKU                : %s", "PELM /T:2 /I:5 /r<w> \n"},
    {"       Read<Write> Zoomdeck Mode         : %s", "PELM /T:2 /I:6 /r<w> \n"},
    {"       Read<Write> Wall Paper            : %s", "PELM /T:2 /I:7 /r<w> \n"},
    {"       Read<Write> Burning SW Version    : %s", "PELM /T:2 /I:8 /r<w> \n"},
    {"       Read<Write> WWAN Preferred        : %s", "PELM /T:2 /I:9 /r<w> \n"},
    {"       Read<Write> WWAN Internal Antenna : %s", "PELM /T:2 /I:10 /r<w> \n"},
    {"       Read<Write> GPS Capable Antenna   : %s", "PELM /T:2 /I:11 /r<w> \n"},
    {"       Read<Write> Luma PlexEdition    : %s", "PELM /T:2 /I:12 /r<w> \n"},
    {"       Read<Write> ODD Config            : %s", "PELM /T:2 /I:13 /r<w> \n"},
    {"       Read<Write> WIN7 Config           : %s", "PELM /T:2 /I:14 /r<w> \n"},
    {"       Read<Write> Image ID              : %s", "PELM /T:2 /I:15 /r<w> \n"},
    {"       Read<Write> e-Star Logo           : %s", "PELM /T:2 /I:16 /r<w> \n"},
};

template <size_t N>
void PrintLines(pit::StdOut& out, const HelpLine (&lines)[N]) {
  for (const HelpLine& line : lines) out.Printf(line.description, line.example);
}

void PauseCallback(void* context) { vPause(*static_cast<PelmCommandLine*>(context)); }

// The error screen: banner, five empty lines, the refusal, twelve empty lines, the key.
constexpr int kLinesBeforeRefusal = 5;
constexpr int kLinesAfterRefusal = 12;
constexpr char kCannotRunText[] = "   The utility cannot run on this machine.\n";
constexpr char kExitKeyText[] = "   <ESC> Exit the program\t\t\t\t\t\n";
constexpr char kReturnToDosText[] = "Return to DOS \n";

}  // namespace

void vPause(PelmCommandLine& run) {
  pit::StdOut& out = run.platform.out;
  pit::Console& con = run.platform.console;
  out.Write(kPauseText, sizeof kPauseText - 1);
  // An extended key is one key: its scan code is taken with it.
  if (con.ReadKey() == pit::key::kExtended) con.ReadKey();
  out.Printf("\n");
}

void vShowHelp(PelmCommandLine& run) {
  PelmState& s = run.s;
  pit::StdOut& out = run.platform.out;
  vKeyboardInterfaceOn(s);
  vShowPlatformHelpTable(out, &PauseCallback, &run);
  // The stored revision, loaded from the block again for a platform of the table.
  if (s.wPlatformID != 0) vCheckPlatformRevisionCmd(s);
  out.Printf("\n");
  out.Printf("   You are in the platform: %s  \n", s.wPlatformName);
  out.Printf("                  platform ID: %xh  \n", s.wPlatformID);
  out.Printf("                  platform revision: %s  \n", s.items.aOldPlatformRevision);
  out.Printf("\n");
  out.Printf("   Syntax: \n");
  PrintLines(out, kSyntaxLines);
  out.Printf("\n");
  PrintLines(out, kIdentityHelpLines);
  vPause(run);
  PrintLines(out, kFeatureHelpLines);
}

void vShowErrorScreen(PelmCommandLine& run) {
  PelmState& s = run.s;
  pit::Console& con = run.platform.console;
  vShowBanner(con, BannerOf(run));
  for (int i = 0; i < kLinesBeforeRefusal; ++i) con.StdPrintf("\n");
  con.StdPrintf("%s", kCannotRunText);
  for (int i = 0; i < kLinesAfterRefusal; ++i) con.StdPrintf("\n");
  con.StdPrintf("%s", kExitKeyText);
  vKeyboardInterfaceOn(s);
  for (;;) {
    const uint8_t key = con.ReadKey();
    if (key == pit::key::kEsc) break;
    if (key == pit::key::kExtended) con.ReadKey();  // the scan code of an ignored key
  }
  con.Clear();
  run.platform.out.Printf("\n");
  run.platform.out.Printf("%s", kReturnToDosText);
}

}  // namespace pelm

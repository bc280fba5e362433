// PELM's dispatch by the number of command-line words: the help screens with their pauses,
// the platform error screen, the keyboard interface on the embedded-controller path, and
// arguments of any length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pcsim/boards/pelm_board.h"
#include "pcsim/call_log.h"
#include "pelm/PELM.h"
#include "tests/pelm/pelm_ui_bench.h"
#include "tests/support/tool_run.h"

namespace {

constexpr uint32_t kMainBlock = 0x010000;
const std::string kSeparator =
    "------------------------------------------------------------------------\n";
const std::string kPause = "Press any key to continue . . .";

std::string Block(pit_test::ToolRun& run) {
  const auto& flash = run.image(pcsim::kPelmFlashImage);
  return std::string(flash.begin() + kMainBlock, flash.begin() + kMainBlock + 256);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Everything the help prints after the platform table.
std::string HelpAfterTable(const std::string& name, const std::string& id,
                           const std::string& revision) {
  return "\n"
         "   You are in the platform: " + name + "  \n"
         "                  platform ID: " + id + "h  \n"
         "                  platform revision: " + revision + "  \n"
         "\n"
         "   Syntax: \n"
         "       Information about the command     : PELM /help \n"
         "       Get the version of Utility        : PELM /GetVenVer \n"
         "       Simulate R592 behavior in K417    : PELM 1 \n"
         "       Write the EEPROM by DAT file      : PELM auto.dat \n"
         "       Save EEPROM data to file          : PELM /F filename \n"
         "       Compare EEPROM value              : PELM /T:n /I:n [/c value] \n"
         "\n"
         "       Read<Write> Serial Number         : PELM /T:1 /I:1 /r<w> \n"
         "       Read<Write> Notebook Model        : PELM /T:1 /I:2 /r<w> \n"
         "       Read<Write> GUID Number           : PELM /T:1 /I:3 /r<w> \n"
         "       Read<Write> UUID Number           : PELM /T:1 /I:4 /r<w> \n"
         "       Read<Write> SKU Number            : PELM /T:1 /I:5 /r<w> \n"
         "       Read<Write> CTO Localization Code : PELM /T:1 /I:6 /r<w> \n"
         "       Read<Write> System Board CT Number: PELM /T:1 /I:7 /r<w> \n"
         "       Read<Write> PCID                  : PELM /T:1 /I:8 /r<w> \n"
         "       Read<Write> Warranty Start Date   : PELM /T:1 /I:11 /r<w> \n"
         "Press any key to continue . . .\n"
         "       Read<Write> Platform Revision     : PELM /T:2 /I:2 /r<w> \n"
         "       Read<Write> Keyboard Type         : PELM /T:2 /I:3 /r<w> \n"
         "       Read<Write> Channel ID            : PELM /T:2 /I:4 /r<w> \n"
         "       Read<Write> OS SKU                : PELM /T:2 /I:5 /r<w> \n"
         "       Read<Write> Zoomdeck Mode         : PELM /T:2 /I:6 /r<w> \n"
         "       Read<Write> Wall Paper            : PELM /T:2 /I:7 /r<w> \n"
         "       Read<Write> Burning SW Version    : PELM /T:2 /I:8 /r<w> \n"
         "       Read<Write> WWAN Preferred        : PELM /T:2 /I:9 /r<w> \n"
         "       Read<Write> WWAN Internal Antenna : PELM /T:2 /I:10 /r<w> \n"
         "       Read<Write> GPS Capable Antenna   : PELM /T:2 /I:11 /r<w> \n"
         "       Read<Write> Luma PlexEdition    : PELM /T:2 /I:12 /r<w> \n"
         "       Read<Write> ODD Config            : PELM /T:2 /I:13 /r<w> \n"
         "       Read<Write> WIN7 Config           : PELM /T:2 /I:14 /r<w> \n"
         "       Read<Write> Image ID              : PELM /T:2 /I:15 /r<w> \n"
         "       Read<Write> e-Star Logo           : PELM /T:2 /I:16 /r<w> \n";
}

TEST(PelmCliHelp, TableThreePausesPlatformAndSyntaxLines) {
  const struct {
    std::string preset, name, id, revision;
  } boards[] = {
      {"pelm-int15", "Sorel", "3111", "210"},
      {"pelm-ec", "Tamsk", "30a1", "110"},
  };
  for (const auto& b : boards) {
    SCOPED_TRACE(b.preset);
    pit_test::ToolRun run(b.preset);
    run.Keys("a");
    run.Keys(pit_test::Ext(pit::key::kPgDn));
    run.Keys("cleft over");
    ASSERT_EQ(run.Run(&PelmMain, {"/HELP"}), 0);
    const std::string& out = run.out();
    EXPECT_EQ(out.substr(0, kSeparator.size()), kSeparator);
    // Two pauses in the table (after rows 10 and 16), one between the two item tables;
    // each takes one key, the extended key whole.
    EXPECT_EQ(Count(out, kPause), 3u);
    EXPECT_EQ(run.keys_left(), std::string("left over").size());
    // The table ends with its closing line and the second pause.
    const std::string tail = kSeparator + kPause + "\n" + HelpAfterTable(b.name, b.id, b.revision);
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  }
}

TEST(PelmCliHelp, UnknownFormsShowTheHelpAndWriteNothing) {
  const std::string huge(5000, '7');
  const std::vector<std::vector<std::string>> forms = {
      {"/help"},
      {"/T:3", "/I:1", "/r"},
      {"/T:1", "/I:12", "/r"},
      {"/T:2", "/I:17", "/w", "1"},
      {"/T:1", "/I:0", "/r"},
      {"/T:2", "/I:00017", "/r"},
      {"/T:1", "/I:1x", "/r"},
      {"/T:1", "/I:", "/r"},
      {"/T:1", "/I:" + huge, "/r"},
      {"/T:" + huge, "/I:1", "/r"},
      {"/T:1", "/I:1", "/x"},
      {"/T:1", "/I:1", "/w"},  // a write without its value
      {"/T:1", "/I:1", "/r", "extra"},
      {"/T:1", "/I:1", "/x", "value"},
      {"/T1", "/I:1", "/r"},
      {"/foo", "bar"},
      {"a", "b", "c", "d", "e", "f"},
      {"/T:1", "/I:1", "/w", "x", "y", "z", "w"},
  };
  for (const auto& args : forms) {
    SCOPED_TRACE(::testing::PrintToString(args.size() > 1 ? args[1].substr(0, 20) : args[0]));
    pit_test::ToolRun run("pelm-int15");
    run.Keys("123");
    const std::string before = Block(run);
    EXPECT_EQ(run.Run(&PelmMain, args), 0);
    EXPECT_EQ(run.out().substr(0, kSeparator.size()), kSeparator);
    EXPECT_EQ(Count(run.out(), kPause), 3u);
    EXPECT_EQ(Block(run), before);
  }
}

TEST(PelmCliErrorScreen, FiveWordsOrAnUnknownBoardWaitForEscOnly) {
  const struct {
    std::string preset;
    std::vector<std::string> args;
  } cases[] = {
      {"pelm-int15", {"/T:1", "/I:1", "/w", "X", "Y"}},
      {"pelm-ec", {"a", "b", "c", "d", "e"}},
      {"pelm-unknown", {"/sn"}},
      {"pelm-unknown", {}},
      {"pelm-unknown", {"/GetVenVer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset + " " + ::testing::PrintToString(c.args));
    pit_test::ToolRun run(c.preset);
    run.Keys("ab" + pit_test::Ext(pit::key::kDown) + "\r" + pit_test::Esc() + "z");
    const std::string before = Block(run);
    EXPECT_EQ(run.Run(&PelmMain, c.args), 0);
    EXPECT_EQ(run.out(), "\nReturn to DOS \n");
    EXPECT_EQ(run.keys_left(), 1u);  // every key up to Esc was read and ignored
    EXPECT_EQ(Block(run), before);
  }
}

TEST(PelmCliErrorScreen, ShowsTheRefusalUnderTheBannerWhileItWaits) {
  pelm_ui_test::MenuBench b("pelm-unknown");
  b.Step("x").Step(pelm_ui_test::kEsc);
  EXPECT_EQ(b.Run({"/T:1", "/I:1", "/r"}), 0);
  const host::VirtualScreen& waiting = b.shot(1);  // after "x": still waiting for Esc
  EXPECT_TRUE(pelm_ui_test::Shows(waiting, "EEPROM Vendor Version 2.2.4"));
  EXPECT_TRUE(pelm_ui_test::Shows(waiting, "   The utility cannot run on this machine."));
  EXPECT_TRUE(pelm_ui_test::Shows(waiting, "   <ESC> Exit the program"));
  EXPECT_FALSE(pelm_ui_test::Shows(b.screen(), "cannot run"));  // cleared at the end
}

TEST(PelmCliMenus, SetZNVerKeepsTenCharactersForTheBanner) {
  pelm_ui_test::MenuBench b("pelm-ec");
  b.Step(pelm_ui_test::kEsc);
  EXPECT_EQ(b.Run({"/setznver", "ABCDEFGHIJKLMN"}), 0);
  EXPECT_EQ(b.shot(0).RowText(3),
            "   ======         EEPROM Utility Version ABCDEFGHIJ           =====");
}

TEST(PelmCliMenus, TheWord1ReadsTheBlockWithoutFlashAddress) {
  pit_test::ToolRun run("pelm-ec");
  run.machine().log().Enable();
  run.Keys(pit_test::Esc());
  EXPECT_EQ(run.Run(&PelmMain, {"1"}), 0);
  const auto lines = run.machine().log().PortTranscript(0x62, 0x66);
  std::vector<size_t> reads;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "out 66 dd") reads.push_back(i);
  ASSERT_GE(reads.size(), 2u);
  // The start-up read sends the address 01h 00h 00h; the read for the menus sends none.
  auto addressBytes = [&lines](size_t from) {
    std::vector<std::string> outs;
    for (size_t i = from + 1; i < lines.size() && lines[i].rfind("out 66", 0) != 0; ++i)
      if (lines[i].rfind("out 62", 0) == 0) outs.push_back(lines[i]);
    return outs;
  };
  EXPECT_EQ(addressBytes(reads.front()),
            (std::vector<std::string>{"out 62 01", "out 62 00", "out 62 00"}));
  EXPECT_TRUE(addressBytes(reads.back()).empty());
}

TEST(PelmCliKeyboardInterface, OffForTheRunAndOnAtTheEndOnTheEcPathOnly) {
  for (const std::string preset : {"pelm-ec", "pelm-int15"}) {
    SCOPED_TRACE(preset);
    pit_test::ToolRun run(preset);
    run.machine().log().Enable();
    ASSERT_EQ(run.Run(&PelmMain, {"/T:2", "/I:1", "/c", "04"}), 1);
    std::vector<std::string> writes;
    for (const std::string& line : run.machine().log().PortTranscript(0x64, 0x64))
      if (line.rfind("out", 0) == 0) writes.push_back(line);
    if (preset == "pelm-int15") {
      EXPECT_TRUE(writes.empty());
    } else {
      EXPECT_EQ(writes, (std::vector<std::string>{"out 64 ad", "out 64 ae"}));
    }
  }
}

// The start-up steps and the command's preparation in their order, on the K417 board (EC
// path, found through EC RAM): SMBIOS copy, service detection, EC RAM 7Eh, the revision
// check's read, keyboard interface off; then the flash part ID and the command's read; at
// the end the keyboard interface on.
TEST(PelmCliStartUp, StepsRunInTheirOrderOnTheEcPath) {
  pit_test::ToolRun run("pelm-k417");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&PelmMain, {"/SN"}), 0);
  std::vector<std::string> steps;
  char text[16];
  for (const pcsim::CallRecord& r : run.machine().log().records()) {
    if (r.kind == pcsim::CallRecord::Kind::kInterrupt) {
      std::snprintf(text, sizeof text, "int %02x %02x", r.number, r.before.ah());
    } else if (r.kind == pcsim::CallRecord::Kind::kOut && (r.number == 0x66 || r.number == 0x64)) {
      std::snprintf(text, sizeof text, "out %02x %02x", r.number, r.value);
    } else {
      continue;
    }
    steps.push_back(text);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"int 15 87", "int 15 69", "out 66 80", "out 66 dd",
                                             "out 64 ad", "out 66 de", "out 66 dd", "out 64 ae"}));
}

TEST(PelmCliArguments, LongValuesAreCutToTheirFields) {
  const std::string huge(3000, 'Q');
  pit_test::ToolRun run("pelm-ec");
  EXPECT_EQ(run.Run(&PelmMain, {"/T:1", "/I:2", "/w", huge}), 0);
  EXPECT_EQ(Block(run).substr(10, 32), std::string(32, 'Q'));
  EXPECT_EQ(Block(run).substr(0, 10), "5CB0123456");
  EXPECT_EQ(Block(run).substr(42, 16), "0123456789ABCDEF");
  run.ClearOut();
  EXPECT_EQ(run.Run(&PelmMain, {"/PCID", huge}), 2);
  EXPECT_EQ(run.out(), "    PCID invalid !!!\n");
  run.ClearOut();
  EXPECT_EQ(run.Run(&PelmMain, {"/T:1", "/I:9", "/c", huge}), 1);
  EXPECT_EQ(run.out(), "   Data don't match !!!\n");
  run.ClearOut();
  EXPECT_EQ(run.Run(&PelmMain, {"/T:1", "/I:9", "/w", ""}), 0);
  EXPECT_EQ(Block(run).substr(162, 18), std::string(18, '\0'));
  EXPECT_EQ(run.Run(&PelmMain, {"/T:2", "/I:4", "/w", ""}), 0);
  EXPECT_EQ(Block(run).substr(91, 2), std::string(2, '\0'));
}

}  // namespace

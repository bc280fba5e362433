// Tavimo's main flow: the command line with its exit codes on a supported and an unsupported
// board, the start menu and its keys, the known-UUID check before the menu, the dispatch to
// an unsupported board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/param_name.h"
#include "tests/tavimo/tavimo_fixture.h"

namespace tavimo_test {
namespace {

constexpr const char kUsage[] =
    "Notebook Serial Number, Model and other Information programming utility.\n"
    "Usage:\tTavimo.exe -d\t:Run in Display mode only\n\tTavimo.exe -x\t:Reset UUID\n"
    "\tTavimo.exe -s\t:Save system info to file\n\tTavimo.exe -r\t:Restore system info from file\n";
constexpr const char kSkuBoardShown[] =
    "UUID = 0x3A915C072B444D189E610FD27C35A840\nCurrent Serial Number = CNU0123ABC\n"
    "Current Asset Tag  = CNU0123ABC\nCurrent Model Name = ZN Korvan 4980t\nCurrent SKU Number = MR905KT#XQL\n"
    "Rizi Zizide is supported\nVudaVired is enabled\n";
constexpr const char kUnsupportedShown[] =
    "UUID = 0x3A915C072B444D189E610FD27C35A840\nCurrent Serial Number = CNU0123ABC\n"
    "Current Asset Tag  = CNU0123ABC\nCurrent Model Name = ZN Notebook PC\n";
constexpr const char kNotSupported[] =
    "\nYour notebook is not supported by this utility.\nYou should check RTD to find the correct utility for this "
    "platform\n\nAttempting to read system information................\nSystem Board ID = 0x2f00\n"
    "Current Model Name = ZN Notebook PC\nCurrent Serial Number = CNU0123ABC\n";
constexpr const char kUuidReset[] = "The computer UUID will be reset once the power is cycled\n";
constexpr const char kStartMenu[] =
    "Press 'P' To Program Model, Serial Number and other information\n"
    "Press 'D' To Display Model, Serial Number and other information\n"
    "Press 'S' To Save Current System Information\n"
    "Press 'R' To Restore System Information Created by Save Command\n"
    "Press 'X' To reset the UUID on next power cycle\nAny other key will exit.\n";

struct CommandCase {
  const char* name;
  const char* preset;
  std::vector<std::string> args;
  const char* printed;
  int status;
  int factory_mode = -1;  // the stored byte afterwards, when checked
  bool uuid_reset = false;
};
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class TavimoCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(TavimoCommandLine, PrintsAndEndsAsTheOptionSays) {
  const CommandCase& c = GetParam();
  TavimoRun run(c.preset, {}, {{items::kFactoryMode, {1}}});
  EXPECT_EQ(run.Tavimo(c.args), c.status);
  EXPECT_EQ(run.Printed(), c.printed);
  if (c.factory_mode >= 0) {
    EXPECT_EQ(run.Byte(items::kFactoryMode), c.factory_mode);
  }
  EXPECT_EQ(run.Byte(items::kUuidResetPending), c.uuid_reset ? 1 : 0);
  EXPECT_TRUE(std::filesystem::is_empty(run.dir().path()));  // no option leaves a file
}

INSTANTIATE_TEST_SUITE_P(
    Options, TavimoCommandLine,
    ::testing::Values(
        CommandCase{"help", "tavimo-sku", {"-h"}, kUsage, 0},
        CommandCase{"help on an unsupported board", "tavimo-unsupported", {"-h"}, kUsage, 0},
        CommandCase{"display", "tavimo-sku", {"-d"}, kSkuBoardShown, 0},
        CommandCase{"slash d", "tavimo-sku", {"/d"}, kSkuBoardShown, 0},
        CommandCase{"xd acts as -d", "tavimo-sku", {"xd"}, kSkuBoardShown, 0},
        CommandCase{"only the first argument counts", "tavimo-sku", {"-d", "-x"}, kSkuBoardShown, 0},
        CommandCase{"display on an unsupported board", "tavimo-unsupported", {"-d"}, kUnsupportedShown, 0},
        CommandCase{"UUID reset", "tavimo-sku", {"-x"}, kUuidReset, 0, -1, true},
        CommandCase{"UUID reset on an unsupported board", "tavimo-unsupported", {"-x"}, kUuidReset, 0, -1, true},
        CommandCase{"factory mode read changes nothing", "tavimo-sku", {"-fr"}, "Factory Mode is enabled\n", 0, 1},
        CommandCase{"factory mode on", "tavimo-unsupported", {"-f1"}, "", 0, 1},
        CommandCase{"factory mode off", "tavimo-sku", {"-f0"}, "", 0, 0},
        CommandCase{"factory mode off without a third character", "tavimo-sku", {"-f"}, "", 0, 0},
        CommandCase{"unknown option", "tavimo-sku", {"-q"}, kUsage, 1},
        CommandCase{"letters are taken as written", "tavimo-sku", {"-D"}, kUsage, 1},
        CommandCase{"empty argument", "tavimo-sku", {""}, kUsage, 1},
        CommandCase{"dash alone", "tavimo-sku", {"-"}, kUsage, 1},
        CommandCase{"save on an unsupported board", "tavimo-unsupported", {"-s"}, kNotSupported, 1},
        CommandCase{"restore on an unsupported board", "tavimo-unsupported", {"-r"}, kNotSupported, 1},
        CommandCase{"verify on an unsupported board", "tavimo-unsupported", {"-v"}, kNotSupported, 1}),
    pit_test::NameFrom<&CommandCase::name>());

TEST(TavimoCommandLine, FailedReadsPrintTheirStatus) {
  TavimoRun fr("tavimo-sku", {{"failing_services", "factory-mode-get,uuid-reset"}, {"failing_status", 0x0B}});
  EXPECT_EQ(fr.Tavimo({"-fr"}), 0);
  EXPECT_EQ(fr.Printed(), "Error code = 0x0b\n");
  fr.ClearOut();
  EXPECT_EQ(fr.Tavimo({"-x"}), 0);
  EXPECT_EQ(fr.out(), std::string(kBanner) + "Error code = 0xb\n");
}

TEST(TavimoCommandLine, CarryWithoutAStatusIsStillAFailure) {
  TavimoRun run("tavimo-sku", {{"failing_services", "factory-mode-get"}, {"failing_status", 0}});
  EXPECT_EQ(run.Tavimo({"-fr"}), 0);
  EXPECT_EQ(run.Printed(), "Error code = 0xff\n");
}

TEST(TavimoCommandLine, FailedBoardIdReadIsUnsupported) {
  TavimoRun run("tavimo-sku", {{"failing_services", "board-id"}});
  EXPECT_EQ(run.Tavimo({"-v"}), 1);
  EXPECT_NE(run.Printed().find("System Board ID = 0xffff\n"), std::string::npos) << run.out();
}

struct MenuCase {
  const char* name;
  const char* preset;
  std::string keys;
  const char* after_menu;
  int status;
};
void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class TavimoStartMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(TavimoStartMenu, KeysInEitherCase) {
  const MenuCase& c = GetParam();
  TavimoRun run(c.preset);
  run.Keys(c.keys);
  EXPECT_EQ(run.Tavimo(), c.status);
  EXPECT_EQ(run.Printed(), std::string(kStartMenu) + c.after_menu);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TavimoStartMenu,
    ::testing::Values(MenuCase{"d displays", "tavimo-sku", "d", kSkuBoardShown, 0},
                      MenuCase{"D displays", "tavimo-sku", "D", kSkuBoardShown, 0},
                      MenuCase{"x resets the UUID", "tavimo-sku", "x", kUuidReset, 0},
                      MenuCase{"q aborts", "tavimo-sku", "q", "Program Aborted!\n", 1},
                      MenuCase{"an extended key aborts", "tavimo-sku", std::string("\x00\x3b", 2), "Program Aborted!\n", 1},
                      MenuCase{"p on an unsupported board", "tavimo-unsupported", "p", kNotSupported, 1},
                      MenuCase{"S on an unsupported board", "tavimo-unsupported", "S", kNotSupported, 1},
                      MenuCase{"r on an unsupported board", "tavimo-unsupported", "r", kNotSupported, 1}),
    pit_test::NameFrom<&MenuCase::name>());

TEST(TavimoStartMenu, KnownUuidIsResetBeforeTheMenuIsShown) {
  TavimoRun run("tavimo-known-uuid");
  run.Keys("q");
  EXPECT_EQ(run.Tavimo(), 1);
  EXPECT_EQ(run.Printed(), std::string("The computer UUID B53EE286F89FDE11819D7BEF96034051\nwill be reset once the "
                                       "power is cycled\n") +
                               kStartMenu + "Program Aborted!\n");
  EXPECT_EQ(run.Byte(items::kUuidResetPending), 1);
}

TEST(TavimoStartMenu, KnownUuidCheckLeavesOtherBoardsAndFailedReadsAlone) {
  TavimoRun other("tavimo-sku");
  other.Keys("q");
  other.Tavimo();
  EXPECT_EQ(other.Byte(items::kUuidResetPending), 0);

  TavimoRun failed("tavimo-known-uuid", {{"failing_services", "uuid-get"}, {"failing_status", 0x86}});
  failed.Keys("q");
  EXPECT_EQ(failed.Tavimo(), 1);
  EXPECT_EQ(failed.Printed(), std::string("Error code = 0x86\n") + kStartMenu + "Program Aborted!\n");
  EXPECT_EQ(failed.Byte(items::kUuidResetPending), 0);
}

}  // namespace
}  // namespace tavimo_test

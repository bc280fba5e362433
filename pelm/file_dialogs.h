// The file operations of PELM with their boxes on the screen: the Basic Menu's save to
// EEPROM.dat and programming from it, the command line's auto.dat and the /f report. The
// file format itself is pelm/datafile.
#pragma once

#include "pelm/pelm_state.h"

namespace pelm {

inline constexpr char kEepromFileName[] = "EEPROM.dat";
inline constexpr char kAutoFileName[] = "auto.dat";

// Basic Menu <S>: EEPROM.dat from the old values, the result in the box at rows 12-16,
// then one second's wait.
void vSavetoFile(PelmState& s);

// Basic Menu <W>: programs the block from EEPROM.dat (on binary-UUID classes UUID bytes
// 10-15 come from the LAN controller). False only when the PCI BIOS failed finding the
// LAN controller: its message is printed and the program ends with kPciReadExitStatus.
bool vReadFromFile(PelmState& s);

// The command-line word auto.dat: programs every item from auto.dat, committing the
// Platform Revision first so that lines 19-27 are read in the layout of the new class.
// 0 success ("    OK !!!\n" printed), 1 no file (the caller prints "    Fail !!!\n"), or
// kAutoRunPciError when the PCI BIOS failed (message printed; exit with status 1).
inline constexpr int kAutoRunOk = 0;
inline constexpr int kAutoRunNoFile = 1;
inline constexpr int kAutoRunPciError = -1;
int vAutoRun(PelmState& s);

// The /f report into `name` (the block has been read): prints " Create file successfully
// !!! \n" or " Create file error !!! \n" on standard output.
void vWriteReportFile(PelmState& s, const char* name);

}  // namespace pelm

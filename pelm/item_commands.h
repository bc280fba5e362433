// The item forms of the PELM command line: /T:1 (identity strings) and /T:2 (feature items)
// with /I:n, read (/r), written (/w) and compared (/c), and the copies of a value into the
// item buffers that the checked two-word writes share with /w.
#pragma once

#include <cstdint>

#include "common/console.h"
#include "pelm/pelm_state.h"

namespace pelm {

inline constexpr int kIdentityTable = 1;  // /T:1
inline constexpr int kFeatureTable = 2;   // /T:2
inline constexpr int kIdentityTableItems = 11;
inline constexpr int kFeatureTableItems = 16;

// /T:1 items the command line names.
inline constexpr int kItemSerialNumber = 1;
inline constexpr int kItemNotebookModel = 2;
inline constexpr int kItemGUIDNumber = 3;
inline constexpr int kItemUUIDNumber = 4;
inline constexpr int kItemSKUNumber = 5;
inline constexpr int kItemCTOCode = 6;
inline constexpr int kItemCTNumber = 7;
inline constexpr int kItemPCID = 8;
inline constexpr int kItemWLANID = 9;
inline constexpr int kItemBluetoothID = 10;
inline constexpr int kItemWarrantyStartDate = 11;

// "/T:1" or "/T:2" (letters in either case). False for any other word, so the caller shows
// the help.
bool ParseTableWord(const char* word, int& table);

// "/I:n" with n a decimal number of the table's range. False for a word that is not of
// that form, not a number or out of range.
bool ParseItemWord(const char* word, int table, int& item);

// Prints "\n" and the read line of the item to standard output.
void vReadItem(PelmState& s, pit::StdOut& out, int table, int item);

enum class WriteOutcome : uint8_t {
  kSilent,      // written; the screen is cleared and nothing printed
  kPrintsOk,    // written; the caller clears the screen and prints "    OK !!!\n"
  kPciFailure,  // UUID generation could not read the PCI BIOS; the program ends with 1
};

// /w: copies the value into the item (without the checks of the catalogue) and writes the
// whole block through the path in use.
WriteOutcome vWriteItem(PelmState& s, int table, int item, const char* value);

// /c: true when the value equals the stored item, letters compared without case.
bool vCompareItem(PelmState& s, int table, int item, const char* value);

// The buffers of a /T:1 identity string: old and new copy, their size and the number of
// characters a command-line value gives; nullptr buffers for the items with their own
// handling (UUID, PCID, Warranty Start Date).
struct IdentityBuffers {
  char* oldValue = nullptr;
  char* newValue = nullptr;
  uint8_t size = 0;
  uint8_t width = 0;
};
IdentityBuffers IdentityBuffersOf(pit::ProductItems& items, int item);

// Clears both buffers of the item, then copies up to its width of `value` into both.
void vCopyIdentityValue(pit::ProductItems& items, int item, const char* value);

// The PCID value word: both PCID buffers cleared, up to 25 characters copied into both.
void vCopyPCIDValue(pit::ProductItems& items, const char* value);
// The old PCID into the items: class 0 as a DMI string; otherwise with a freshly computed
// checksum, as a PCID.
void vUnpackPCIDValue(pit::ProductItems& items);

// Generates a UUID into both UUID buffers (the old one cleared first). False when the PCI
// BIOS failed (the message is already on standard output).
bool vGenerateCommandLineUUID(PelmState& s);

}  // namespace pelm

// The stored PCID of the DMI boards: OEM string 4 holds "KTW1 " and the PCID text, which the
// engine rebuilds from the individual fields after every change so that it follows them; a
// new text is checked against the board's rules and copied into the fields; and the
// older-layout boards' OEM strings are repaired at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nk/dmi/dmi_state.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/pcid_range_checks.h"

namespace nk::dmi {

inline constexpr size_t kPcidTextLengthV1 = 17;    // versions 0 and 1
inline constexpr size_t kPcidTextLengthV2 = 18;    // version 2: ODD added
inline constexpr size_t kPcidTextLengthFull = 25;  // version 3 on: checksum, Win 7 ... e-Star
inline constexpr uint8_t kChecksumFromVersion = 3;
inline constexpr size_t kChecksumFieldShift = 2;  // fields of a checksummed text sit two later
// The change value that accompanies the rebuild's OEM string 4 write.
inline constexpr uint32_t kPcidWriteChangeValue = 4;

// A hex digit's value as the PCID's fields and the revision take it; 0 for a character that
// is none.
uint8_t HexDigitOrZero(char c);

// The length of the PCID text of a version (17, 18 or 25).
size_t PcidTextLength(uint8_t version);
// The length a typed text calls for by its second character: "1" 17, "2" 18, any other 25.
size_t PcidTextLengthOf(const char* text);

// How a rebuild ended: the status of its refused write (kDmiSuccess when none), and whether
// that write was the copy into the type 1 Version string, whose refusal waits for a key.
struct RebuildResult {
  uint16_t status = kDmiSuccess;
  bool versionCopy = false;
};

// Rebuilds the PCID from the fields and writes it as OEM string 4, then copies it into the
// type 1 Version string. A refused write ends the rebuild (the older-layout count is put back
// to 5 first). Shows nothing: the caller reports the result where its screen has room.
RebuildResult RebuildPcidUnreported(DmiState& state);

// The rebuild with its refusal shown at the cursor (the command line and the item screens):
// the status text, and a key for a refused Version string. Returns the refused status, or 0.
uint16_t RebuildPcid(DmiState& state);

// What a typed PCID text is found to be.
enum class PcidVerdict : uint8_t {
  kAccepted,
  kVersionNotApplicable,  // the platform-revision rule refuses it
  kInvalid,               // shorter than its version calls for, or a wrong checksum
  kOutOfRange,            // a range check failed (`failedCheck`)
};
struct PcidCheck {
  PcidVerdict verdict = PcidVerdict::kInvalid;
  const PcidRangeCheck* failedCheck = nullptr;
};

// Checks a typed text (zero-terminated, at most 25 characters are read): the platform-
// revision rule (which sets the PCID version), its last required character not below "0",
// the checksum from version 3 on, then the range checks (Channel ID up to 1Fh, ODD by the
// seven-value flag; the e-Star Logo only when `testEStar`). A refused text leaves the PCID
// version as it was.
PcidCheck CheckNewPcid(DmiState& state, const char* text, bool testEStar);

// Which refused writes of StorePcidText show their status text and wait for a key: those
// of the field copy on current-layout boards (the command line), or every one (the PCID
// screen).
enum class RefusalReport : uint8_t { kFieldCopyOnCurrentLayout, kAlways };

// Writes an accepted text as OEM string 4 ("KTW1 " and the text's own length) and copies its
// fields into the structures: Platform Revision, the type 0 double word, the chassis OEM
// bytes and the type 1 Version string, by the board's layout. Stops at the first refused
// write; true when every write went through.
bool StorePcidText(DmiState& state, const char* text, RefusalReport report);

// Start-up repair of an older-layout board whose OEM-strings count is not 5.
void RepairOemStrings(DmiState& state);

// Walk, discover, walk: the table as the BIOS has it now.
void Refresh(DmiState& state);

}  // namespace nk::dmi

// The BIOS service path (INT 15h; with pelm/image the design's module CMDFUNC) with its reads
// and writes of the image, UUID generation and the CT Number clean-up. The image itself is
// pelm/image, the embedded-controller path pelm/ec_path; the path in use is chosen in
// pelm/flash_path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pelm/pelm_state.h"

namespace pelm {

inline constexpr uint8_t kCleanImageByte = 0x00;   // /clean through the BIOS service

// Remove every space from the zero-terminated text in place (at most `capacity` bytes are
// looked at; the text stays terminated).
void remove_blank(char* text, size_t capacity);

// ---------------------------------------------------------------------------------------
// UUID

inline constexpr size_t kGeneratedUUIDLength = 20;
inline constexpr uint32_t kStationAddressIndex = 10;  // bytes 10-15: the LAN station address
inline constexpr uint32_t kStationAddressLength = 6;
inline constexpr uint32_t kUUIDStepWaitMs = 10;       // menu screen only
inline constexpr uint8_t kBridgeSecondaryBusRegister = 0x19;
inline constexpr uint8_t kLanIoBarRegister = 0x10;
inline constexpr uint16_t kIoBarSpaceBit = 0x0001;

// The run-time library's linear generator: seed, and draws of 0 to 32767.
void RandomSeed(PelmState& s, uint16_t seed);
uint16_t RandomNext(PelmState& s);

// The LAN controller's I/O base through the PCI BIOS, into wLanIoBase: the secondary bus of
// the LAN root port, then the I/O BAR of device 0 function 0 there. Rows without a root port
// read behind device/function 00h (the host bridge), which gives a base the text-form UUID
// of those platforms does not use. False when the PCI BIOS failed (the message is printed;
// the program must end with status 1).
bool FindLanIoBase(PelmState& s);

// A new UUID in aNewUUIDNumber (20 hex characters or 20 bytes, then 12 zero bytes), in the
// form of the platform class; `waitEachStep` adds the menu screen's 10 ms per index. Finds
// the LAN I/O base first. The command line clears the old UUID itself. False when the PCI
// BIOS failed.
bool vGenerateUUID(PelmState& s, bool waitEachStep);

// ---------------------------------------------------------------------------------------
// The BIOS service path (INT 15h)

// AX=6901h with the query words; int15Support = 1 when DX, BX, CX give the answer words.
void vDetectINT15(PelmState& s);

// 6902h into the image, PCID-form unpacking on every class, new = old.
void vReadFromSPIRomINT15(PelmState& s);
// Write preparation with the class version, 6903h, progress display at row 14.
void vWritetoSPIRomINT15(PelmState& s);
// 256 bytes of 00h through 6903h, progress display at row 14.
void vCleanSPIRomINT15(PelmState& s);
// 6906h with the 8 characters of the new date; then old = new up to the first character
// outside 20h-7Eh (the rest of the old date is cleared).
void vWritetoWarrantyStartDateINT15(PelmState& s);

}  // namespace pelm

// CMDFUNC: the 256-byte product-information image (layout, unpacking after a read, packing
// before a write), the CT Number clean-up, UUID generation, and the INT 15h service path
// with its progress display. The embedded-controller path is ECFUNC.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pelm/pelm_state.h"

namespace pelm {

// ---------------------------------------------------------------------------------------
// Image layout (decimal offsets into SPIBuffer)

inline constexpr uint32_t kOffSerialNumber = 0;
inline constexpr uint32_t kOffNotebookModel = 10;
inline constexpr uint32_t kOffGUIDNumber = 42;
inline constexpr uint32_t kOffUUIDNumber = 58;
inline constexpr uint32_t kOffKeyboardType = 90;
inline constexpr uint32_t kOffChannelIDImage = 91;
inline constexpr uint32_t kOffSKUNumber = 93;
inline constexpr uint32_t kOffOSSKU = 105;
inline constexpr uint32_t kOffZoomdeckMode = 106;
inline constexpr uint32_t kOffWallPaper = 107;
inline constexpr uint32_t kOffCTOCode = 109;
inline constexpr uint32_t kOffBurningSWVersion = 112;
inline constexpr uint32_t kOffWWANUNDP = 113;
inline constexpr uint32_t kOffWWANConfig = 114;
inline constexpr uint32_t kOffGPSConfig = 115;
inline constexpr uint32_t kOffLumaplexConfig = 116;
inline constexpr uint32_t kOffPlatformRevision = 117;
inline constexpr uint32_t kOffChecksumCopy = 120;
inline constexpr uint32_t kOffPCID = 128;
inline constexpr uint32_t kOffPCIDChecksum = 130;  // positions 2-3 of the PCID
inline constexpr uint32_t kOffODDConfig = 160;
inline constexpr uint32_t kOffWIN7Config = 161;
inline constexpr uint32_t kOffWLANID = 162;
inline constexpr uint32_t kOffBluetoothID = 180;
inline constexpr uint32_t kOffWarrantyStartDate = 198;
inline constexpr uint32_t kOffReservedBytes = 207;  // Image ID, e-Star Logo, "0", "0"
inline constexpr uint32_t kOffImageID = 207;
inline constexpr uint32_t kOffEStar = 208;
inline constexpr uint32_t kOffCTNumber = 211;
inline constexpr uint32_t kOffSKULong = 231;
inline constexpr uint32_t kOffSKULongLast = 243;   // decides whether the 13-character copy is read

inline constexpr uint32_t kReservedBytesLength = 4;
inline constexpr uint32_t kCTNumberStoredLength = 19;
inline constexpr uint8_t kClearedImageByte = 0xFF;
inline constexpr uint8_t kCleanImageByte = 0x00;   // /clean through the BIOS service

// ---------------------------------------------------------------------------------------
// The image and the items

// All 256 bytes of the image become FFh.
void vClearSPIBuffer(PelmState& s);

// Unpack the image into the old values: PCID form (classes 1-4; every class after an
// INT 15h read) or DMI form (class 0 after an EC read).
void vMappingPCIDReadData(PelmState& s);
void vMappingDMIReadData(PelmState& s);

// Pack the old values into the image; bytes a form does not write keep their value.
void vMappingPCIDWriteData(PelmState& s);
void vMappingDMIWriteData(PelmState& s);

// Write preparation: the version of the platform class into PCID positions 0-1 (unless
// `keepVersion`, the interactive EC write), packing by class, the string synchronised with
// the items and, in PCID form, a fresh checksum in the old items and at image offsets 120
// and 130. The image then carries the synchronised string.
void vPrepareImageForWrite(PelmState& s, bool keepVersion);

// Remove every space from the zero-terminated text in place (at most `capacity` bytes are
// looked at; the text stays terminated).
void remove_blank(char* text, size_t capacity);

// Remove the blanks from the old CT Number and write the image (BIOS service, or the quiet
// EC write).
void vAutoUpdateCTNumber(PelmState& s);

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

// Progress display: 50 steps of a full block at column 12 + i of `row`, a turning bar at
// column 63 and the percentage at column 65, 2 ms a step, then "100 %" and 100 ms.
inline constexpr int kProgressRow = 14;
void vShowProgress(PelmState& s, int row);
// After the display: read a waiting key and, unless it was Enter, one more; white text.
void vProgressKeys(PelmState& s);

// ---------------------------------------------------------------------------------------
// The path in use (int15Support decides)

void vReadBlock(PelmState& s);         // read and unpack
void vWriteBlock(PelmState& s);        // BIOS service write, or the interactive EC write
void vQuietWriteBlock(PelmState& s);   // BIOS service write, or the quiet EC write

}  // namespace pelm

// The embedded-controller flash path (the design's module ECFUNC). Port sequences on the EC
// (62h/66h) and the keyboard controller (60h/64h), the flash transaction (DCh, FAh, erase,
// program, FEh), the block read (DDh), the flash maker code (DEh) and EC RAM (80h). Every
// wait is bounded; after a bound the operation goes on silently, as after a wait that ended.
#pragma once

#include <cstdint>

#include "common/firmware.h"
#include "pelm/pelm_state.h"

namespace pelm {

// Polls of the status port (or reads of the data port) before a wait gives up. The named
// waits use 65535. The others are our choice; one ISA port access takes about 1 us, so
// 65535 polls give a controller some 65 ms, far more than an EC needs to take a byte or to
// answer one.
inline constexpr uint32_t kEcWaitPolls = 65535;      // wait_EC_IBE, wait_EC_OBE, KBC, EC RAM
inline constexpr uint32_t kSendCmdPolls = 65535;     // each IBF wait inside sendcmd
// Once a wait of a flash transaction has run out, the EC is taken as dead for the rest of
// that transaction: its remaining bytes are still written in order, each after one status
// poll, so a dead EC costs a block write some 65 ms instead of half a minute.
inline constexpr uint32_t kDeadEcPolls = 1;
inline constexpr uint32_t kAckPolls = 65535;         // status polls while waiting for FAh
// Per byte of the block read and of the maker code. Streaming a byte from the EC takes
// microseconds; 4096 polls (about 4 ms) bound a dead EC's 255-byte read to about 1 s.
inline constexpr uint32_t kByteObfPolls = 4096;
// Transaction end drain: bytes discarded per port, 5 ms each. A controller that keeps OBF
// set for ever stops the drain after this many (about 1.3 s).
inline constexpr uint32_t kDrainReads = 256;
inline constexpr uint32_t kDrainFirstWaitMs = 1;
inline constexpr uint32_t kDrainReadWaitMs = 5;
inline constexpr uint32_t kAfterCloseWaitMs = 100;   // quiet write and warranty clear

inline constexpr uint32_t kBlockReadBytes = 255;     // byte 255 keeps its cleared value
inline constexpr uint8_t kEcRamPlatformByte = 0x7E;

// Flash page that holds the Warranty Start Date on classes 0 and 3.
inline constexpr uint8_t kWarrantyAddr2 = 0x0B, kWarrantyAddr1 = 0x40, kWarrantyAddr0 = 0x00;

// Low-level steps. The waits return false when their bound ran out.
bool wait_EC_IBE(pit::Firmware& fw);
bool wait_EC_OBE(pit::Firmware& fw);
void send_EC_cmd(pit::Firmware& fw, uint8_t command);
void send_EC_data(pit::Firmware& fw, uint8_t data);
// Writes the byte to 66h between two IBF waits of at most `polls` polls each; false when a
// wait ran out.
bool sendcmd(pit::Firmware& fw, uint8_t byte, uint32_t polls = kSendCmdPolls);
bool wait_EC_64_IBE(pit::Firmware& fw);
bool wait_EC_64_OBE(pit::Firmware& fw);
void send64cmd(pit::Firmware& fw, uint8_t command);
void SendEraseCmd(PelmState& s);
void SendWriteCmd(PelmState& s);
// After FEh and after a block read: 1 ms, then discard what the EC and the KBC still offer.
void vTransactionEndDrain(pit::Firmware& fw);

// Block read: DDh (with the three address bytes except on the Mel Varro IDs and in the "1"
// mode), 255 bytes into the image, drain, unpacking by class, new = old.
void vReadFromSPIRom(PelmState& s);
// Interactive block write: frame line, yellow text, transaction with the image prepared
// without setting the version, progress display, drain, key reads, white text.
void vWritetoSPIRom(PelmState& s);
// Quiet block write: the class version set, no screen output, 100 ms after FEh, drain.
void vHiWritetoSPIRom(PelmState& s);
// /clean: the image sent as it stands (FFh after clearing), progress display on row 1.
void vCleanSPIRom(PelmState& s);
// Warranty date on classes 0 and 3: the page at 0B4000h erased and programmed with 00h.
void vWritetoVGWarrantyStartDate(PelmState& s);
// Flash maker code (DEh) into FlashPartID; nothing on the BIOS-service path.
void vReadSPIID(PelmState& s);
// One byte of EC RAM (80h).
uint8_t vReadECRam(PelmState& s, uint8_t address);

}  // namespace pelm

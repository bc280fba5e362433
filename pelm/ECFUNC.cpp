#include "pelm/ECFUNC.h"

#include "common/catalogue.h"
#include "common/console.h"
#include "pelm/CMDFUNC.h"
#include "pelm/ec_commands.h"

namespace pelm {

namespace {

struct FlashMaker {
  uint8_t code;
  const char* name;
};

// Maker codes the EC answers for DEh; any other code leaves FlashPartID as it was.
constexpr FlashMaker kFlashMakers[] = {
    {0xEF, "Winbond"},
    {0x1F, "Atmel"},
    {0xBF, "SST"},
    {0xC2, "OTHER"},
};

// The vertical line of the PC's code page 437.
constexpr char kFrameSide = '\xB3';
constexpr int kFrameColumn = 10;
constexpr int kCleanRow = 1;

bool StatusBit(pit::Firmware& fw, uint16_t port, uint8_t bit) { return (fw.In8(port) & bit) != 0; }

// Polls until IBF of `statusPort` is clear, at most `polls` times.
bool WaitInputEmpty(pit::Firmware& fw, uint16_t statusPort, uint32_t polls) {
  for (uint32_t n = 0; n < polls; ++n) {
    if (!StatusBit(fw, statusPort, kStatusIBF)) return true;
  }
  return false;
}

// While OBF of `statusPort` is set, discard a byte of `dataPort`, at most `reads` times.
bool DrainOutput(pit::Firmware& fw, uint16_t statusPort, uint16_t dataPort, uint32_t reads) {
  for (uint32_t n = 0; n < reads; ++n) {
    if (!StatusBit(fw, statusPort, kStatusOBF)) return true;
    fw.In8(dataPort);
  }
  return false;
}

// Polls until OBF of the EC is set, at most `polls` times.
bool WaitOutputFull(pit::Firmware& fw, uint32_t polls) {
  for (uint32_t n = 0; n < polls; ++n) {
    if (StatusBit(fw, kEcCommandPort, kStatusOBF)) return true;
  }
  return false;
}

void DrainWithWaits(pit::Firmware& fw, uint16_t statusPort, uint16_t dataPort) {
  for (uint32_t n = 0; n < kDrainReads && StatusBit(fw, statusPort, kStatusOBF); ++n) {
    fw.In8(dataPort);
    fw.WaitMs(kDrainReadWaitMs);
  }
}

// The bytes of one flash transaction, all through sendcmd; after the first wait that runs
// out, the rest go with kDeadEcPolls.
class Transaction {
 public:
  explicit Transaction(pit::Firmware& fw) : fw_(fw) {}
  pit::Firmware& fw() { return fw_; }
  void Send(uint8_t byte) {
    if (!sendcmd(fw_, byte, polls_)) polls_ = kDeadEcPolls;
  }
  void SendAddress(uint8_t a2, uint8_t a1, uint8_t a0) {
    Send(a2);
    Send(a1);
    Send(a0);
  }
  // DCh, then bytes of the data port until the acknowledge FAh (bounded in status polls).
  void Open() {
    Send(kEcOpenFlash);
    for (uint32_t polls = 0; polls < kAckPolls; ++polls) {
      if (!StatusBit(fw_, kEcCommandPort, kStatusOBF)) continue;
      if (fw_.In8(kEcDataPort) == kEcFlashAck) return;
    }
  }

 private:
  pit::Firmware& fw_;
  uint32_t polls_ = kSendCmdPolls;
};

// The address goes out high byte first, after the EC's erase command and the flash chip's own
// sector erase code.
void EraseCommand(Transaction& t, uint8_t a2, uint8_t a1, uint8_t a0) {
  t.Send(kEcFlashErase);
  t.Send(kSpiSectorErase);
  t.SendAddress(a2, a1, a0);
}

void ProgramCommand(Transaction& t, uint8_t a2, uint8_t a1, uint8_t a0) {
  t.Send(kEcFlashProgram);
  t.SendAddress(a2, a1, a0);
}

// The flash transaction of a block write, up to and including FEh. `prepare` packs the
// image between the program command and the first data byte.
template <typename Prepare>
void WriteImageTransaction(PelmState& s, Prepare prepare) {
  Transaction t(s.firmware());
  t.Open();
  EraseCommand(t, s.Addr2, s.Addr1, s.Addr0);
  ProgramCommand(t, s.Addr2, s.Addr1, s.Addr0);
  // Runs after the program command and before the loop reads SPIBuffer, so whatever it packs is
  // what gets sent.
  prepare();
  for (uint32_t i = 0; i < kSPIBufferSize; ++i) t.Send(s.SPIBuffer.data[i]);
  t.Send(kEcCloseFlash);
}

}  // namespace

bool wait_EC_IBE(pit::Firmware& fw) { return WaitInputEmpty(fw, kEcCommandPort, kEcWaitPolls); }

bool wait_EC_OBE(pit::Firmware& fw) {
  return DrainOutput(fw, kEcCommandPort, kEcDataPort, kEcWaitPolls);
}

void send_EC_cmd(pit::Firmware& fw, uint8_t command) {
  wait_EC_IBE(fw);
  fw.Out8(kEcCommandPort, command);
  wait_EC_IBE(fw);
}

// Unlike sendcmd, this writes to the data port. It also drains the output afterwards, so it does
// not suit a step whose answer may already be arriving.
void send_EC_data(pit::Firmware& fw, uint8_t data) {
  wait_EC_IBE(fw);
  fw.Out8(kEcDataPort, data);
  wait_EC_OBE(fw);
}

bool sendcmd(pit::Firmware& fw, uint8_t byte, uint32_t polls) {
  const bool before = WaitInputEmpty(fw, kEcCommandPort, polls);
  fw.Out8(kEcCommandPort, byte);
  const bool after = WaitInputEmpty(fw, kEcCommandPort, polls);
  return before && after;
}

bool wait_EC_64_IBE(pit::Firmware& fw) { return WaitInputEmpty(fw, kKbcCommandPort, kEcWaitPolls); }

bool wait_EC_64_OBE(pit::Firmware& fw) {
  return DrainOutput(fw, kKbcCommandPort, kKbcDataPort, kEcWaitPolls);
}

void send64cmd(pit::Firmware& fw, uint8_t command) {
  wait_EC_64_IBE(fw);
  fw.Out8(kKbcCommandPort, command);
  wait_EC_64_IBE(fw);
}

// Sends the command bytes alone: it neither opens nor closes the flash. SendWriteCmd works the
// same way.
void SendEraseCmd(PelmState& s) {
  Transaction t(s.firmware());
  EraseCommand(t, s.Addr2, s.Addr1, s.Addr0);
}

void SendWriteCmd(PelmState& s) {
  Transaction t(s.firmware());
  ProgramCommand(t, s.Addr2, s.Addr1, s.Addr0);
}

void vTransactionEndDrain(pit::Firmware& fw) {
  fw.WaitMs(kDrainFirstWaitMs);
  DrainWithWaits(fw, kEcCommandPort, kEcDataPort);
  DrainWithWaits(fw, kKbcCommandPort, kKbcDataPort);
}

void vReadFromSPIRom(PelmState& s) {
  pit::Firmware& fw = s.firmware();
  wait_EC_IBE(fw);
  fw.Out8(kEcCommandPort, kEcReadBlock);
  wait_EC_IBE(fw);
  if (!s.bMelVarroPlatform && s.bCheckOldk417Platform != kOldK417Mode) {
    const uint8_t address[] = {s.Addr2, s.Addr1, s.Addr0};
    for (uint8_t byte : address) {
      wait_EC_IBE(fw);
      fw.Out8(kEcDataPort, byte);
    }
    wait_EC_IBE(fw);
  }
  for (uint32_t i = 0; i < kBlockReadBytes; ++i) {
    WaitOutputFull(fw, kByteObfPolls);
    s.SPIBuffer.data[i] = fw.In8(kEcDataPort);
  }
  vTransactionEndDrain(fw);
  if (pit::PcidFormForClass(s.items.bCheckPlatform) == pit::PcidForm::kDmiString) {
    vMappingDMIReadData(s);
  } else {
    vMappingPCIDReadData(s);
  }
  pit::vCopyOldFeaturesToNew(s.items);
}

void vWritetoSPIRom(PelmState& s) {
  pit::Console& con = s.console();
  // Redraws the progress row as an empty frame line before the transfer starts.
  con.SetCursor(kFrameColumn, kProgressRow);
  con.Printf("%c                                                            %c", kFrameSide,
             kFrameSide);
  con.SetTextColor(pit::color::kYellow);
  // Passes true where vHiWritetoSPIRom passes false; the flash transaction around the packing is
  // the same.
  WriteImageTransaction(s, [&s] { vPrepareImageForWrite(s, true); });
  vShowProgress(s, kProgressRow);
  vTransactionEndDrain(s.firmware());
  vProgressKeys(s);
}

void vHiWritetoSPIRom(PelmState& s) {
  WriteImageTransaction(s, [&s] { vPrepareImageForWrite(s, false); });
  // A fixed wait stands where vWritetoSPIRom runs its progress display, as this variant prints
  // nothing itself.
  s.firmware().WaitMs(kAfterCloseWaitMs);
  vTransactionEndDrain(s.firmware());
}

void vCleanSPIRom(PelmState& s) {
  pit::Console& con = s.console();
  con.SetCursor(kFrameColumn, kCleanRow);
  con.SetTextColor(pit::color::kYellow);
  // The empty step packs nothing, so SPIBuffer goes out as it stands on entry.
  WriteImageTransaction(s, [] {});
  vShowProgress(s, kCleanRow);
  vTransactionEndDrain(s.firmware());
  vProgressKeys(s);
}

// Erases at the fixed warranty address and programs one flash page of zeros there. Addr2 to Addr0,
// SPIBuffer and the date items play no part.
void vWritetoVGWarrantyStartDate(PelmState& s) {
  Transaction t(s.firmware());
  t.Open();
  EraseCommand(t, kWarrantyAddr2, kWarrantyAddr1, kWarrantyAddr0);
  ProgramCommand(t, kWarrantyAddr2, kWarrantyAddr1, kWarrantyAddr0);
  for (uint32_t i = 0; i < kFlashPageSize; ++i) t.Send(0x00);
  t.Send(kEcCloseFlash);
  s.firmware().WaitMs(kAfterCloseWaitMs);
  vTransactionEndDrain(s.firmware());
}

void vReadSPIID(PelmState& s) {
  if (s.int15Support) return;
  pit::Firmware& fw = s.firmware();
  wait_EC_IBE(fw);
  fw.Out8(kEcCommandPort, kEcReadMakerCode);
  wait_EC_IBE(fw);
  WaitOutputFull(fw, kByteObfPolls);
  const uint8_t code = fw.In8(kEcDataPort);
  for (const FlashMaker& maker : kFlashMakers) {
    if (maker.code != code) continue;
    size_t i = 0;
    for (; i < kFlashPartIDSize && maker.name[i] != '\0'; ++i) s.FlashPartID[i] = maker.name[i];
    for (; i < sizeof s.FlashPartID; ++i) s.FlashPartID[i] = '\0';
    return;
  }
}

uint8_t vReadECRam(PelmState& s, uint8_t address) {
  pit::Firmware& fw = s.firmware();
  send_EC_cmd(fw, kEcReadRam);
  send_EC_data(fw, address);
  WaitOutputFull(fw, kEcWaitPolls);
  return fw.In8(kEcDataPort);
}

}  // namespace pelm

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

// DCh, then bytes of the data port until the acknowledge FAh (bounded in status polls).
void OpenFlashTransaction(pit::Firmware& fw) {
  sendcmd(fw, kEcOpenFlash);
  uint32_t polls = 0;
  while (polls < kAckPolls) {
    ++polls;
    if (!StatusBit(fw, kEcCommandPort, kStatusOBF)) continue;
    if (fw.In8(kEcDataPort) == kEcFlashAck) return;
  }
}

void SendAddress(pit::Firmware& fw, uint8_t a2, uint8_t a1, uint8_t a0) {
  sendcmd(fw, a2);
  sendcmd(fw, a1);
  sendcmd(fw, a0);
}

// The flash transaction of a block write, up to and including FEh. `prepare` packs the
// image between the program command and the first data byte.
template <typename Prepare>
void WriteImageTransaction(PelmState& s, Prepare prepare) {
  pit::Firmware& fw = s.firmware();
  OpenFlashTransaction(fw);
  SendEraseCmd(s);
  SendWriteCmd(s);
  prepare();
  for (uint32_t i = 0; i < kSPIBufferSize; ++i) sendcmd(fw, s.SPIBuffer.data[i]);
  sendcmd(fw, kEcCloseFlash);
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

void send_EC_data(pit::Firmware& fw, uint8_t data) {
  wait_EC_IBE(fw);
  fw.Out8(kEcDataPort, data);
  wait_EC_OBE(fw);
}

void sendcmd(pit::Firmware& fw, uint8_t byte) {
  WaitInputEmpty(fw, kEcCommandPort, kSendCmdPolls);
  fw.Out8(kEcCommandPort, byte);
  WaitInputEmpty(fw, kEcCommandPort, kSendCmdPolls);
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

void SendEraseCmd(PelmState& s) {
  sendcmd(s.firmware(), kEcFlashErase);
  sendcmd(s.firmware(), kSpiSectorErase);
  SendAddress(s.firmware(), s.Addr2, s.Addr1, s.Addr0);
}

void SendWriteCmd(PelmState& s) {
  sendcmd(s.firmware(), kEcFlashProgram);
  SendAddress(s.firmware(), s.Addr2, s.Addr1, s.Addr0);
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
  con.SetCursor(kFrameColumn, kProgressRow);
  con.Printf("%c                                                            %c", kFrameSide,
             kFrameSide);
  con.SetTextColor(pit::color::kYellow);
  WriteImageTransaction(s, [&s] { vPrepareImageForWrite(s, true); });
  vShowProgress(s, kProgressRow);
  vTransactionEndDrain(s.firmware());
  vProgressKeys(s);
}

void vHiWritetoSPIRom(PelmState& s) {
  WriteImageTransaction(s, [&s] { vPrepareImageForWrite(s, false); });
  s.firmware().WaitMs(kAfterCloseWaitMs);
  vTransactionEndDrain(s.firmware());
}

void vCleanSPIRom(PelmState& s) {
  pit::Console& con = s.console();
  con.SetCursor(kFrameColumn, kCleanRow);
  con.SetTextColor(pit::color::kYellow);
  WriteImageTransaction(s, [] {});
  vShowProgress(s, kCleanRow);
  vTransactionEndDrain(s.firmware());
  vProgressKeys(s);
}

void vWritetoVGWarrantyStartDate(PelmState& s) {
  pit::Firmware& fw = s.firmware();
  OpenFlashTransaction(fw);
  sendcmd(fw, kEcFlashErase);
  sendcmd(fw, kSpiSectorErase);
  SendAddress(fw, kWarrantyAddr2, kWarrantyAddr1, kWarrantyAddr0);
  sendcmd(fw, kEcFlashProgram);
  SendAddress(fw, kWarrantyAddr2, kWarrantyAddr1, kWarrantyAddr0);
  for (uint32_t i = 0; i < kFlashPageSize; ++i) sendcmd(fw, 0x00);
  sendcmd(fw, kEcCloseFlash);
  fw.WaitMs(kAfterCloseWaitMs);
  vTransactionEndDrain(fw);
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

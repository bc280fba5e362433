#include "pelm/ec_path.h"

#include "common/catalogue.h"
#include "common/console.h"
#include "pelm/ec_commands.h"
#include "pelm/image.h"
#include "pelm/platform_class.h"
#include "pelm/progress.h"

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

bool OutputFull(pit::Firmware& fw) { return (fw.In8(kEcCommandPort) & kStatusOBF) != 0; }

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
      if (!OutputFull(fw_)) continue;
      if (fw_.In8(kEcDataPort) == kEcFlashAck) return;
    }
  }

 private:
  pit::Firmware& fw_;
  uint32_t polls_ = kSendCmdPolls;
};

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
  prepare();
  for (uint32_t i = 0; i < kSPIBufferSize; ++i) t.Send(s.SPIBuffer.data[i]);
  t.Send(kEcCloseFlash);
}

}  // namespace

bool wait_EC_IBE(pit::Firmware& fw) { return pit::WaitInputEmpty(fw, kEcPorts, kEcWaitPolls); }

bool wait_EC_OBE(pit::Firmware& fw) { return pit::DrainOutput(fw, kEcPorts, kEcWaitPolls); }

void send_EC_cmd(pit::Firmware& fw, uint8_t command) {
  pit::SendControllerCommand(fw, kEcPorts, command, kEcWaitPolls);
}

void send_EC_data(pit::Firmware& fw, uint8_t data) {
  wait_EC_IBE(fw);
  fw.Out8(kEcDataPort, data);
  wait_EC_OBE(fw);
}

bool sendcmd(pit::Firmware& fw, uint8_t byte, uint32_t polls) {
  return pit::SendControllerCommand(fw, kEcPorts, byte, polls);
}

bool wait_EC_64_IBE(pit::Firmware& fw) {
  return pit::WaitInputEmpty(fw, pit::kKeyboardController, kEcWaitPolls);
}

bool wait_EC_64_OBE(pit::Firmware& fw) {
  return pit::DrainOutput(fw, pit::kKeyboardController, kEcWaitPolls);
}

void send64cmd(pit::Firmware& fw, uint8_t command) {
  pit::SendControllerCommand(fw, pit::kKeyboardController, command, kEcWaitPolls);
}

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
  pit::DrainOutput(fw, kEcPorts, kDrainReads, kDrainReadWaitMs);
  pit::DrainOutput(fw, pit::kKeyboardController, kDrainReads, kDrainReadWaitMs);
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
    pit::WaitOutputFull(fw, kEcPorts, kByteObfPolls);
    s.SPIBuffer.data[i] = fw.In8(kEcDataPort);
  }
  vTransactionEndDrain(fw);
  if (DmiFormClass(s.items.bCheckPlatform)) {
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
  pit::WaitOutputFull(fw, kEcPorts, kByteObfPolls);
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
  pit::WaitOutputFull(fw, kEcPorts, kEcWaitPolls);
  return fw.In8(kEcDataPort);
}

}  // namespace pelm

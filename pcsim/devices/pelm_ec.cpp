/*
 * Runs a controller behind two ports as a state machine that advances only when the host polls.
 * Out merely parks one byte with its time; a status read lets Take pass it to Command or Data, and
 * then checks whether a block stream should start without an address. Answers collect in one
 * queue, which data-port reads drain. A host must therefore poll the status between bytes, or the
 * next write replaces the parked one.
 */
#include "pcsim/devices/pelm_ec.h"

#include "pcsim/machine.h"

namespace pcsim {

namespace {
constexpr uint8_t kDefaultMakerCode = 0xEF;  // Winbond
using Shown = NumberOption::Shown;
}  // namespace

const NumberOption EmbeddedController::kMakerCodeOption{"flash_maker_code", kDefaultMakerCode, 0xFF, Shown::kHex,
                                                        "what the EC answers for DEh; 9Dh is an unknown maker"};
const FlagOption EmbeddedController::kNeverClearsIbfOption{"ec_never_clears_ibf", false, "the EC never takes a byte"};
const FlagOption EmbeddedController::kNeverSetsObfOption{"ec_never_sets_obf", false, "the EC never answers"};
const FlagOption EmbeddedController::kOffersLastByteOption{"ec_offers_last_byte", true,
                                                           "DDh streams 256 bytes (PELM reads 255)"};
const NumberOption EmbeddedController::kPlatformByteOption{"ec_ram_7e", 0, 0xFF, Shown::kHex,
                                                           "EC RAM byte 7Eh (17h: the K417 board)"};

const std::vector<BoardOption>& EmbeddedController::Options() {
  static const std::vector<BoardOption> options = {&kMakerCodeOption, &kNeverClearsIbfOption, &kNeverSetsObfOption,
                                                   &kOffersLastByteOption, &kPlatformByteOption};
  return options;
}

EmbeddedController::EmbeddedController(Machine& machine, SpiFlash& flash, const Properties& properties)
    : clock_(machine.clock()),
      flash_(flash),
      properties_(properties),
      maker_code_(static_cast<uint8_t>(OptionValue(machine.profile(), kMakerCodeOption))),
      offers_last_byte_(OptionValue(machine.profile(), kOffersLastByteOption)),
      never_clears_ibf_(OptionValue(machine.profile(), kNeverClearsIbfOption)),
      never_sets_obf_(OptionValue(machine.profile(), kNeverSetsObfOption)) {
  ram_[kEcRamPlatformByte] = static_cast<uint8_t>(OptionValue(machine.profile(), kPlatformByteOption));
  machine.io().Claim(properties_.data_port, properties_.data_port, this, "EC data");
  machine.io().Claim(properties_.command_port, properties_.command_port, this, "EC command/status");
}

uint32_t EmbeddedController::In(uint16_t port, int) {
  if (port == properties_.command_port) {
    // Take goes first so that a waiting address byte counts before the window is judged. Both
    // precede the status bits, so an answer they produce shows in this same read.
    Take();
    CheckAddressWindow();
    uint8_t status = 0;
    if (input_full_ || never_clears_ibf_) status |= kEcStatusInputFull;
    if (!output_.empty()) status |= kEcStatusOutputFull;
    return status;
  }
  // With the queue empty, the read repeats the last byte delivered, or FFh if there was none.
  if (!output_.empty()) {
    last_read_ = output_.front();
    output_.pop_front();
  }
  return last_read_;
}

void EmbeddedController::Out(uint16_t port, int, uint32_t value) {
  if (never_clears_ibf_) return;  // the byte is never taken
  if (input_full_) ++overruns_;
  input_full_ = true;
  input_is_command_ = port == properties_.command_port;
  input_ = static_cast<uint8_t>(value);
  input_ns_ = clock_.nanoseconds();
}

void EmbeddedController::Take() {
  // A byte written at 10,000 ns still shows as pending at 12,999 ns and is taken by a status read
  // at 13,000 ns.
  if (!input_full_ || clock_.nanoseconds() - input_ns_ < kEcLatencyNs) return;
  input_full_ = false;
  if (input_is_command_) {
    Command(input_);
  } else {
    Data(input_);
  }
}

void EmbeddedController::Answer(uint8_t byte) {
  if (!never_sets_obf_) output_.push_back(byte);
}

void EmbeddedController::Stream(uint32_t address) {
  const uint32_t count = offers_last_byte_ ? kSpiPageBytes : kSpiPageBytes - 1;
  for (uint32_t i = 0; i < count; ++i) Answer(flash_.Read(address + i));
  state_ = State::kIdle;
}

// The window runs from the moment DDh was taken, not written. Once one address byte has been taken
// it no longer applies, and the EC waits for the remaining ones without limit.
void EmbeddedController::CheckAddressWindow() {
  if (state_ == State::kAwaitAddress && address_bytes_ == 0 &&
      clock_.nanoseconds() - state_ns_ >= kEcAddressWindowNs) {
    Stream(properties_.block_address);
  }
}

void EmbeddedController::Command(uint8_t byte) {
  // Relies on the order of State: kFlashCommand and everything after it belong to an open
  // transaction, where DEh, for instance, is not a maker code request. A new state must go on the
  // correct side.
  if (state_ >= State::kFlashCommand) {
    FlashByte(byte);
    return;
  }
  // Outside a transaction, a new command abandons an address still being entered.
  state_ = State::kIdle;
  switch (byte) {
    case kEcStreamBlock:
      state_ = State::kAwaitAddress;
      state_ns_ = clock_.nanoseconds();
      address_ = 0;
      address_bytes_ = 0;
      break;
    case kEcOpenFlash:
      state_ = State::kFlashCommand;
      ++transactions_;
      Answer(kEcFlashAcknowledge);
      break;
    case kEcMakerCode:
      Answer(maker_code_);
      break;
    case kEcReadRam:
      state_ = State::kAwaitRamAddress;
      break;
    default:
      break;
  }
}

void EmbeddedController::Data(uint8_t byte) {
  if (state_ == State::kAwaitRamAddress) {
    Answer(ram_[byte]);
    state_ = State::kIdle;
  } else if (state_ == State::kAwaitAddress) {
    // High byte first: 01h, 20h, 00h build 012000h.
    address_ = (address_ << 8) | byte;
    state_ns_ = clock_.nanoseconds();
    if (++address_bytes_ == kEcAddressBytes) Stream(address_);
  }
  // Data bytes at any other time mean nothing to this EC.
}

// Each finished erase or program returns to kFlashCommand, so several can follow one DCh. Bytes
// unknown in that state are ignored and leave the transaction open.
void EmbeddedController::FlashByte(uint8_t byte) {
  switch (state_) {
    case State::kFlashCommand:
      if (byte == kEcFlashErase) {
        state_ = State::kEraseOpcode;
      } else if (byte == kEcFlashProgram) {
        state_ = State::kProgramAddress;
        address_ = 0;
        address_bytes_ = 0;
      } else if (byte == kEcCloseFlash) {
        state_ = State::kIdle;
      }
      break;
    case State::kEraseOpcode:
      // Any other opcode cancels the erase but not the transaction.
      state_ = byte == kEcSpiSectorErase ? State::kEraseAddress : State::kFlashCommand;
      address_ = 0;
      address_bytes_ = 0;
      break;
    case State::kEraseAddress:
      address_ = (address_ << 8) | byte;
      if (++address_bytes_ == kEcAddressBytes) {
        flash_.EraseSector(address_);
        state_ = State::kFlashCommand;
      }
      break;
    case State::kProgramAddress:
      address_ = (address_ << 8) | byte;
      if (++address_bytes_ == kEcAddressBytes) {
        state_ = State::kProgramData;
        page_fill_ = 0;
      }
      break;
    // All 256 values are data here, so FEh does not close the transaction. The flash is touched
    // only when the page is full; a shorter run programs nothing. Resetting page_fill_ with each
    // new address keeps the index within page_.
    case State::kProgramData:
      page_[page_fill_++] = byte;
      if (page_fill_ == kSpiPageBytes) {
        flash_.ProgramPage(address_, page_.data(), kSpiPageBytes);
        state_ = State::kFlashCommand;
      }
      break;
    default:
      break;
  }
}

}  // namespace pcsim

// The embedded controller of the PELM notebooks (data 62h, command/status 66h). The keyboard
// controller it also serves is pcsim/devices/keyboard_controller.h.
//
// A byte written to either EC port sets IBF; the EC takes it kEcLatencyNs later, when the
// host next reads the status. Output bytes wait in a queue; OBF is set while it is not
// empty. Commands (the constants below are this EC's side of the port contract; the tool
// keeps its own, and the firmware-contract tests hold the two together):
//   DDh [A2 A1 A0 on 62h]  stream 256 bytes of the flash from the address; when no address
//                          byte arrives within kEcAddressWindowNs, from the board's block
//   DCh                    open a flash transaction, answer FAh; then every byte on 66h:
//                          01h 20h A2 A1 A0 (erase the 4 KiB sector), 02h A2 A1 A0 + 256
//                          bytes (program the page), FEh (close)
//   DEh                    answer the flash maker's code
//   80h, address on 62h    answer one byte of EC RAM
// Faults: an EC that never takes a byte (IBF stays set) or never answers (OBF stays clear).
// These, the maker code and the EC RAM byte 7Eh are the controller's own options, which it
// reads from the profile itself; the board wires its ports, its flash and its block.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "pcsim/board_options.h"
#include "pcsim/clock.h"
#include "pcsim/devices/spi_flash.h"
#include "pcsim/io_map.h"

namespace pcsim {

class Machine;

inline constexpr uint16_t kEcDataPort = 0x62;
inline constexpr uint16_t kEcCommandPort = 0x66;  // write: command; read: status
inline constexpr uint8_t kEcStatusOutputFull = 0x01;  // OBF
inline constexpr uint8_t kEcStatusInputFull = 0x02;   // IBF

inline constexpr uint8_t kEcStreamBlock = 0xDD;
inline constexpr uint8_t kEcOpenFlash = 0xDC;
inline constexpr uint8_t kEcFlashAcknowledge = 0xFA;
inline constexpr uint8_t kEcFlashErase = 0x01;
inline constexpr uint8_t kEcSpiSectorErase = 0x20;  // the SPI opcode that follows kEcFlashErase
inline constexpr uint8_t kEcFlashProgram = 0x02;
inline constexpr uint8_t kEcCloseFlash = 0xFE;
inline constexpr uint8_t kEcMakerCode = 0xDE;
inline constexpr uint8_t kEcReadRam = 0x80;
inline constexpr uint32_t kEcAddressBytes = 3;  // A2 A1 A0, high byte first
inline constexpr size_t kEcRamSize = 256;
inline constexpr uint8_t kEcRamPlatformByte = 0x7E;  // the byte kPlatformByteOption sets

inline constexpr uint64_t kEcLatencyNs = 3'000;
inline constexpr uint64_t kEcAddressWindowNs = 50'000;

class EmbeddedController : public IoDevice {
 public:
  static const NumberOption kMakerCodeOption;   // flash_maker_code: what DEh answers
  static const FlagOption kNeverClearsIbfOption;
  static const FlagOption kNeverSetsObfOption;
  static const FlagOption kOffersLastByteOption;  // false: DDh streams 255 bytes
  static const NumberOption kPlatformByteOption;  // EC RAM byte 7Eh
  // The options above in the order a family lists them.
  static const std::vector<BoardOption>& Options();

  struct Properties {
    uint16_t data_port = kEcDataPort;
    uint16_t command_port = kEcCommandPort;
    uint32_t block_address = 0;  // what DDh streams without address bytes
  };
  // Claims its two ports, in front of `flash`.
  EmbeddedController(Machine& machine, SpiFlash& flash, const Properties& properties);

  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t port, int width, uint32_t value) override;

  // Bytes of the output queue not read by the host.
  size_t pending_output() const { return output_.size(); }
  // Bytes the host wrote while IBF was still set (lost, as on the real part).
  uint32_t overrun_count() const { return overruns_; }
  uint32_t transactions() const { return transactions_; }

 private:
  enum class State {
    kIdle,
    kAwaitAddress,     // after DDh
    kAwaitRamAddress,  // after 80h
    kFlashCommand,     // inside DCh ... FEh
    kEraseOpcode,
    kEraseAddress,
    kProgramAddress,
    kProgramData,
  };
  void Take();  // the pending input byte, if its time has come
  void Command(uint8_t byte);
  void Data(uint8_t byte);
  void FlashByte(uint8_t byte);
  void Answer(uint8_t byte);
  void Stream(uint32_t address);
  void CheckAddressWindow();

  VirtualClock& clock_;
  SpiFlash& flash_;
  Properties properties_;
  uint8_t maker_code_;
  bool offers_last_byte_;
  bool never_clears_ibf_;
  bool never_sets_obf_;
  std::array<uint8_t, kEcRamSize> ram_{};
  std::deque<uint8_t> output_;
  bool input_full_ = false;
  bool input_is_command_ = false;
  uint8_t input_ = 0;
  uint64_t input_ns_ = 0;
  State state_ = State::kIdle;
  uint64_t state_ns_ = 0;
  uint32_t address_ = 0;
  uint32_t address_bytes_ = 0;
  std::array<uint8_t, kSpiPageBytes> page_{};
  uint32_t page_fill_ = 0;
  uint8_t last_read_ = 0xFF;
  uint32_t overruns_ = 0;
  uint32_t transactions_ = 0;
};

}  // namespace pcsim

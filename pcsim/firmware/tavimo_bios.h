// The OEM INT 15h services of the Tavimo notebooks: this simulator's side of their register
// contract (the tool keeps its own; the firmware-contract tests hold the two together
// through the call log). Every item lives in the image "tavimo-items" (layout below) and
// every write is committed at once. Buffers are named by DS:SI; the model get also gets
// ES:DI and answers with ES:DI pointing at the text.
//   E800h             BX = board ID
//   E845h BL=0/1 CX   on/off items (BH = value), UUID (16 bytes at DS:SI / reset request),
//                     Computrace (BH = state, BL = lock value / BH = new state)
//   E860h BX=0/1 CX   ConfigID (CX=0000h, 26-byte get, 28-byte set buffer),
//                     system-board CT number (CX=0003h, 15 / 17 bytes)
//   E853h BX=0/1      SKU number: 22-byte get buffer, 17-byte set buffer, byte 0 = length
//   D820h / D821h     asset tag: 21-byte get buffer (AH = 0 on success), 22-byte set buffer
//   E830h / E847h     model name: get into (or beside) an 80-byte buffer / set from 33 bytes
//   E819h / E81Ah     serial number: 34-byte get buffer / set from a 34-byte long image or an
//                     18-byte short image, each with its byte checksum
// The model set, the serial get and the serial set take the guard word in DI.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "common/layout.h"
#include "pcsim/board_options.h"
#include "pcsim/nv_area.h"

namespace pcsim {

class Machine;

namespace tavimo_bios {

inline constexpr uint8_t kVector = 0x15;

inline constexpr uint16_t kBoardId = 0xE800;
inline constexpr uint16_t kSwitchItem = 0xE845;
inline constexpr uint16_t kTextItem = 0xE860;
inline constexpr uint16_t kSku = 0xE853;
inline constexpr uint16_t kAssetTagGet = 0xD820;
inline constexpr uint16_t kAssetTagSet = 0xD821;
inline constexpr uint16_t kModelGet = 0xE830;
inline constexpr uint16_t kModelSet = 0xE847;
inline constexpr uint16_t kSerialGet = 0xE819;
inline constexpr uint16_t kSerialSet = 0xE81A;

// BL of E845h, BX of E860h and E853h.
inline constexpr uint8_t kGet = 0;
inline constexpr uint8_t kSet = 1;

// CX of E845h.
inline constexpr uint16_t kUuid = 0x0065;
inline constexpr uint16_t kSlp = 0x008C;
inline constexpr uint16_t kFactoryMode = 0x00A5;
inline constexpr uint16_t kComputrace = 0x00A6;
inline constexpr uint16_t kRiziZizide = 0x00AA;
inline constexpr uint16_t kDareRova = 0x00AC;
inline constexpr uint16_t kVudaVired = 0x00AD;
// CX of E860h.
inline constexpr uint16_t kConfigId = 0x0000;
inline constexpr uint16_t kCtNumber = 0x0003;

// DI of the model set, the serial get and the serial set: "ZN".
inline constexpr uint16_t kGuardWord = 0x5A4E;

// Buffer sizes the BIOS reads or fills.
inline constexpr uint32_t kUuidBytes = 16;
inline constexpr uint32_t kConfigIdGetBytes = 26, kConfigIdSetBytes = 28;
inline constexpr uint32_t kCtGetBytes = 15, kCtSetBytes = 17;
inline constexpr uint32_t kSkuGetBytes = 22, kSkuSetBytes = 17;
inline constexpr uint32_t kAssetTagGetBytes = 21, kAssetTagSetBytes = 22;
inline constexpr uint32_t kModelGetBytes = 80, kModelSetBytes = 33;
inline constexpr uint32_t kSerialGetBytes = 34;
inline constexpr uint32_t kSerialLongImage = 34, kSerialShortImage = 18;

// Where the model get leaves its text when it does not copy it into the caller's buffer:
// the BIOS's own data area in the ROM segment (F000:D800).
inline constexpr uint16_t kModelTextSegment = 0xF000;
inline constexpr uint16_t kModelTextOffset = 0xD800;

// AH of a refused call (carry set). 86h is the machine's answer for an unknown function,
// sub-function or selector.
inline constexpr uint8_t kStatusGuardWord = 0x81;       // DI is not the guard word
inline constexpr uint8_t kStatusBadImage = 0x82;        // a length or checksum that is wrong
inline constexpr uint8_t kStatusLongImage = 0x83;       // long serial image refused (option)
inline constexpr uint8_t kStatusFactoryLocked = 0x84;   // MPM item written outside factory mode

}  // namespace tavimo_bios

// The image "tavimo-items": every item the services reach. Texts with a length byte keep
// it beside them; the others are zero-padded.
namespace tavimo_items {
inline constexpr const char* kImage = "tavimo-items";
inline constexpr uint32_t kSize = 256;
inline constexpr pit::Field kModel{0, 80};  // zero-terminated, up to 79 characters
inline constexpr pit::Field kSerialLength{80, 1};
inline constexpr pit::Field kSerial{81, 32};
inline constexpr pit::Field kAssetTagLength{113, 1};
inline constexpr pit::Field kAssetTag{114, 20};
inline constexpr pit::Field kSkuLength{134, 1};
inline constexpr pit::Field kSku{135, 16};
inline constexpr pit::Field kConfigId{151, 25};
inline constexpr pit::Field kCtNumber{176, 14};
inline constexpr pit::Field kUuid{190, 16};
inline constexpr pit::Field kUuidResetPending{206, 1};  // a new UUID at the next power-on
inline constexpr pit::Field kSlp{207, 1};
inline constexpr pit::Field kFactoryMode{208, 1};
inline constexpr pit::Field kRiziZizide{209, 1};
inline constexpr pit::Field kDareRova{210, 1};
inline constexpr pit::Field kVudaVired{211, 1};
inline constexpr pit::Field kComputraceState{212, 1};
inline constexpr pit::Field kComputraceLock{213, 1};
inline constexpr pit::Field kLayout[] = {kModel, kSerialLength, kSerial, kAssetTagLength, kAssetTag,
                                         kSkuLength, kSku, kConfigId, kCtNumber, kUuid,
                                         kUuidResetPending, kSlp, kFactoryMode, kRiziZizide,
                                         kDareRova, kVudaVired, kComputraceState, kComputraceLock};
static_assert(pit::FieldsInOrder(kLayout, kSize));
}  // namespace tavimo_items

namespace tavimo_bios {

// How the BIOS of one board behaves: its options, which Install reads.
extern const NumberOption kBoardIdOption;            // board_id: what E800h answers in BX
extern const TextOption kFailingServicesOption;      // failing_services: names of ServiceNames()
extern const NumberOption kFailingStatusOption;      // failing_status: their AH
extern const FlagOption kLongSerialRefusedOption;    // long_serial_refused
// factory_mode_lock: ConfigID, CT number and Computrace writes need the factory mode on (MPM
// boards).
extern const FlagOption kFactoryModeLockOption;
// model_text_in_buffer: the model get copies the text into the caller's buffer instead of
// pointing ES:DI at the BIOS's own copy.
extern const FlagOption kModelTextInBufferOption;

// The names a failing service is given by: "board-id", "model-get", "serial-set",
// "slp-get", "uuid-reset" ...
const std::set<std::string>& ServiceNames();

// Registers the services over the image. A UUID reset requested in an earlier run takes
// effect at the first service call of this one (the power-on after the request).
// MachineError when failing_services names no service.
void Install(Machine& machine, NvArea items);

// The UUID the board gets at the power-on after a reset: derived from the old one, so a
// run is repeatable.
void NextUuid(uint8_t (&uuid)[16]);

}  // namespace tavimo_bios
}  // namespace pcsim

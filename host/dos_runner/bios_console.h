// The PC's screen and keyboard BIOS over the host console: INT 10h, INT 16h and the text
// video memory at B8000h. The cells of the active page are the console's virtual screen,
// the BIOS cursor is its cursor. Keys come first from the BIOS keyboard buffer (keystrokes
// a board typed ahead, which the board's own INT 16h takes out), then from the console:
// the terminal, or the scripted keys of standard input, which are typed as the program
// asks for them and so never wait in the buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/console.h"
#include "common/firmware.h"
#include "host/screen_console.h"

namespace pcsim {
class Machine;
}

namespace dos_runner {

inline constexpr uint32_t kVideoBase = 0xB8000;
inline constexpr uint32_t kVideoSize = 0x8000;

class BiosConsole {
 public:
  BiosConsole(pcsim::Machine& machine, host::ScreenConsole& console);

  // INT 10h: false when the function in AH is not provided.
  bool Video(pit::Regs& r);
  // INT 16h: false when the function in AH is not provided; `zero` is ZF of the answer
  // (AH=01h: set when no key waits).
  bool Keyboard(pit::Regs& r, bool& zero);

  // Video memory, `offset` from B8000h, `size` 1, 2 or 4 bytes.
  uint32_t ReadVideo(uint32_t offset, unsigned size);
  void WriteVideo(uint32_t offset, unsigned size, uint32_t value);

 private:
  uint8_t VideoByte(uint32_t offset);
  void SetVideoByte(uint32_t offset, uint8_t value);
  void Scroll(const pit::Regs& r);
  void ScreenChanged();
  uint16_t RingWord(uint32_t offset);
  bool RingHasKey();

  pcsim::Machine& machine_;
  host::ScreenConsole& console_;
  std::array<uint8_t, kVideoSize> pages_{};  // video memory beyond the active page's cells
  uint16_t cursor_shape_;
  std::optional<pit::KeyWithScan> waiting_;  // a console key that AH=01h found
};

}  // namespace dos_runner

// Keys from a real terminal: the tty is read raw and the terminal's escape sequences are
// decoded into PC key codes (an extended key becomes a 0 byte followed by its scan code).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "host/key_source.h"

namespace host {

// A lone Esc is told from the start of a sequence by the pause after it: the rest of a
// sequence arrives in the same burst, so 50 ms is plenty locally and over ssh while a
// lone Esc still feels immediate.
inline constexpr int kLoneEscMs = 50;

// Turns terminal input bytes into PC key bytes. Pure: no I/O, so it is tested with byte
// tables. Sequences it does not know are swallowed whole; a 0 byte (Ctrl-Space) and
// malformed UTF-8 are dropped, since a 0 would start an extended key.
class KeyDecoder {
 public:
  // Decodes one input byte; finished keys are appended to `keys`.
  void Feed(uint8_t byte, std::string& keys);
  // No further byte arrived in time: a pending lone Esc (or Esc plus one byte) is a key.
  void Flush(std::string& keys);
  // True while a sequence is half read (the reader should wait kLoneEscMs, then Flush).
  bool pending() const { return state_ != State::kGround; }

 private:
  enum class State { kGround, kEsc, kCsi, kLinuxF, kSs3, kUtf8 };
  void FinishCsi(uint8_t final_byte, std::string& keys);
  void Ground(uint8_t byte, std::string& keys);

  State state_ = State::kGround;
  std::string params_;    // parameter bytes of a CSI sequence
  uint32_t utf8_ = 0;     // code point being assembled
  int utf8_left_ = 0;     // continuation bytes still expected
};

// PC code page 437 byte of a Unicode code point typed on the terminal, or -1.
int Cp437FromCodePoint(uint32_t code_point);

// A KeySource over a terminal file descriptor in raw mode (see TerminalSession).
class TerminalKeySource : public KeySource {
 public:
  explicit TerminalKeySource(int fd) : fd_(fd) {}
  int Next() override;
  bool Ready() override;
  // Throws away what the operator typed ahead, at the tty and in the decoder.
  bool Discard() override;
  // Called when a wait for a key was interrupted by a signal (a resized terminal).
  void set_on_interrupt(std::function<void()> f) { on_interrupt_ = std::move(f); }

 private:
  // Reads what the tty has within `timeout_ms` (-1: wait) into the decoder; false at the
  // end of the input (hang-up) or when nothing came.
  bool Fill(int timeout_ms);

  int fd_;
  bool ended_ = false;
  KeyDecoder decoder_;
  std::string decoded_;
  std::deque<uint8_t> keys_;
  std::function<void()> on_interrupt_;
};

}  // namespace host

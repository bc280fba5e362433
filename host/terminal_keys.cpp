#include "host/terminal_keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/console.h"
#include "host/virtual_screen.h"

namespace host {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr uint8_t kDelByte = 0x7F;

// PC scan codes of keys the tools do not tell apart but an operator may press.
constexpr uint8_t kScanHome = 0x47, kScanEnd = 0x4F, kScanIns = 0x52, kScanBackTab = 0x0F;
constexpr uint8_t kScanF5 = 0x3F, kScanF6 = 0x40, kScanF10 = 0x44, kScanF11 = 0x85,
                  kScanF12 = 0x86;

struct LetterKey {
  char final_byte;  // last byte of "ESC [ ... x" or "ESC O x"
  uint8_t scan;
};
// Keys that end in a letter, in both CSI ("ESC [ A", "ESC [ 1 ; 5 A") and SS3 ("ESC O A") form.
constexpr std::array<LetterKey, 11> kLetterKeys = {{
    {'A', pit::key::kUp},    {'B', pit::key::kDown}, {'C', pit::key::kRight},
    {'D', pit::key::kLeft},  {'H', kScanHome},       {'F', kScanEnd},
    {'P', pit::key::kF1},    {'Q', pit::key::kF1 + 1}, {'R', pit::key::kF1 + 2},
    {'S', pit::key::kF1 + 3}, {'Z', kScanBackTab},
}};

struct TildeKey {
  int number;  // "ESC [ n ~"
  uint8_t scan;
};
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, kScanHome}, {2, kScanIns}, {3, pit::key::kDel}, {4, kScanEnd}, {5, pit::key::kPgUp},
    {6, pit::key::kPgDn}, {7, kScanHome}, {8, kScanEnd},
    {11, pit::key::kF1}, {12, pit::key::kF1 + 1}, {13, pit::key::kF1 + 2},
    {14, pit::key::kF1 + 3}, {15, kScanF5}, {17, kScanF6}, {18, kScanF6 + 1},
    {19, kScanF6 + 2}, {20, kScanF6 + 3}, {21, kScanF10}, {23, kScanF11}, {24, kScanF12},
}};

// Keypad keys in application mode ("ESC O p" is 0 ...) give their plain characters.
constexpr const char* kKeypadFinals = "pqrstuvwxyjklmnoM";
constexpr const char* kKeypadChars = "0123456789*+,-./\r";

void Extended(uint8_t scan, std::string& keys) {
  keys += '\0';
  keys += static_cast<char>(scan);
}

bool LetterScan(uint8_t final_byte, uint8_t& scan) {
  for (const LetterKey& k : kLetterKeys)
    if (k.final_byte == static_cast<char>(final_byte)) {
      scan = k.scan;
      return true;
    }
  return false;
}

// Decodes one UTF-8 glyph string into its code point.
constexpr uint32_t CodePointOf(const char* s) {
  const auto b0 = static_cast<uint8_t>(s[0]);
  if (b0 < 0x80) return b0;
  int more = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  uint32_t cp = b0 & (0x3Fu >> more);
  for (int i = 1; i <= more; ++i) cp = (cp << 6) | (static_cast<uint8_t>(s[i]) & 0x3Fu);
  return cp;
}

}  // namespace

int Cp437FromCodePoint(uint32_t code_point) {
  // Only the upper half: typed letters such as "é" or "ü"; the control-picture glyphs of
  // 01h-1Fh would turn into control keys.
  static const std::array<uint32_t, 128> upper = [] {
    std::array<uint32_t, 128> t{};
    for (int c = 0x80; c <= 0xFF; ++c)
      t[static_cast<size_t>(c - 0x80)] = CodePointOf(Cp437ToUtf8(static_cast<uint8_t>(c)));
    return t;
  }();
  if (code_point < 0x80) return -1;
  for (size_t i = 0; i < upper.size(); ++i)
    if (upper[i] == code_point) return static_cast<int>(0x80 + i);
  return -1;
}

void KeyDecoder::Ground(uint8_t byte, std::string& keys) {
  if (byte == kEscByte) {
    state_ = State::kEsc;
  } else if (byte == kDelByte || byte == pit::key::kBackspace) {
    keys += static_cast<char>(pit::key::kBackspace);
  } else if (byte == '\n') {
    keys += static_cast<char>(pit::key::kEnter);
  } else if (byte == 0) {
    // dropped: a 0 byte would announce an extended key
  } else if (byte < 0x80) {
    keys += static_cast<char>(byte);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    utf8_ = byte & (0x3Fu >> utf8_left_);
    state_ = State::kUtf8;
  }
  // other bytes of 80h-FFh are not UTF-8 lead bytes: dropped
}

void KeyDecoder::FinishCsi(uint8_t final_byte, std::string& keys) {
  // Parameters are "n" or "n;modifier"; modifiers (Shift, Ctrl, Alt) are ignored.
  const int number = params_.empty() ? 0 : std::atoi(params_.c_str());
  uint8_t scan = 0;
  if (final_byte == '~') {
    for (const TildeKey& k : kTildeKeys)
      if (k.number == number) Extended(k.scan, keys);
  } else if (number <= 1 && LetterScan(final_byte, scan)) {
    // "ESC [ 1 ; 5 A" is Ctrl+Up; a larger first number is no key (a position report)
    Extended(scan, keys);
  }
}

void KeyDecoder::Feed(uint8_t byte, std::string& keys) {
  switch (state_) {
    case State::kGround:
      Ground(byte, keys);
      return;
    case State::kEsc:
      if (byte == '[') {
        params_.clear();
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else {
        // Esc followed by another key (Alt+key, or a fast typist): both keys, in order.
        keys += static_cast<char>(pit::key::kEsc);
        state_ = State::kGround;
        Ground(byte, keys);
      }
      return;
    case State::kCsi:
      if (byte == '[' && params_.empty()) {  // Linux console F1-F5: "ESC [ [ A" ... "E"
        state_ = State::kLinuxF;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (params_.size() < 16) params_ += static_cast<char>(byte);
      } else {
        if (byte >= 0x40 && byte <= 0x7E) FinishCsi(byte, keys);
        state_ = State::kGround;  // a final byte ends it; anything else aborts it
      }
      return;
    case State::kLinuxF:
      if (byte >= 'A' && byte <= 'E') Extended(static_cast<uint8_t>(pit::key::kF1 + (byte - 'A')), keys);
      state_ = State::kGround;
      return;
    case State::kSs3: {
      state_ = State::kGround;
      uint8_t scan = 0;
      const char* pad = byte != 0 ? std::strchr(kKeypadFinals, byte) : nullptr;
      if (pad)
        keys += kKeypadChars[pad - kKeypadFinals];
      else if (LetterScan(byte, scan))
        Extended(scan, keys);
      return;
    }
    case State::kUtf8:
      if ((byte & 0xC0) != 0x80) {  // malformed: drop what was gathered, start again
        state_ = State::kGround;
        Ground(byte, keys);
        return;
      }
      utf8_ = (utf8_ << 6) | (byte & 0x3Fu);
      if (--utf8_left_ == 0) {
        state_ = State::kGround;
        if (const int c = Cp437FromCodePoint(utf8_); c >= 0) keys += static_cast<char>(c);
      }
      return;
  }
}

void KeyDecoder::Flush(std::string& keys) {
  switch (state_) {
    case State::kEsc:
      keys += static_cast<char>(pit::key::kEsc);
      break;
    case State::kSs3:  // Alt+O typed alone
      keys += static_cast<char>(pit::key::kEsc);
      keys += 'O';
      break;
    case State::kCsi:  // Alt+[ typed alone, or a cut-off sequence
      keys += static_cast<char>(pit::key::kEsc);
      if (params_.empty()) keys += '[';
      break;
    case State::kLinuxF:
    case State::kGround:
    case State::kUtf8:
      break;
  }
  state_ = State::kGround;
}

bool TerminalKeySource::Fill(int timeout_ms) {
  pollfd p{fd_, POLLIN, 0};
  const int r = ::poll(&p, 1, timeout_ms);
  if (r < 0) {
    if (errno == EINTR && on_interrupt_) on_interrupt_();
    return false;
  }
  if (r == 0) return false;
  uint8_t buffer[64];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {  // hang-up: the terminal is gone
    ended_ = true;
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i], decoded_);
  for (char c : decoded_) keys_.push_back(static_cast<uint8_t>(c));
  decoded_.clear();
  return true;
}

int TerminalKeySource::Next() {
  while (keys_.empty()) {
    if (ended_) return kEnd;
    if (decoder_.pending()) {
      if (!Fill(kLoneEscMs) && !ended_) {
        decoder_.Flush(decoded_);
        for (char c : decoded_) keys_.push_back(static_cast<uint8_t>(c));
        decoded_.clear();
      }
    } else {
      Fill(-1);
    }
  }
  const int k = keys_.front();
  keys_.pop_front();
  return k;
}

bool TerminalKeySource::Ready() {
  if (!keys_.empty()) return true;
  if (ended_) return false;
  // A short wait keeps a tool that polls for a key from spinning the CPU.
  Fill(1);
  if (keys_.empty() && decoder_.pending() && !Fill(kLoneEscMs) && !ended_) {
    decoder_.Flush(decoded_);
    for (char c : decoded_) keys_.push_back(static_cast<uint8_t>(c));
    decoded_.clear();
  }
  return !keys_.empty();
}

bool TerminalKeySource::Discard() {
  ::tcflush(fd_, TCIFLUSH);
  while (!ended_ && Fill(0)) {
  }
  keys_.clear();
  decoder_ = KeyDecoder{};
  return true;
}

}  // namespace host

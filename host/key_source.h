// Where keys come from: bytes that are PC key codes themselves (an extended key is a 0 byte
// followed by its scan code). Tests queue them; a scripted process reads them from
// standard input; the terminal console decodes them from the terminal's escape sequences.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace host {

class KeySource {
 public:
  static constexpr int kEnd = -1;
  virtual ~KeySource() = default;
  // The next byte, waiting for it; kEnd when the input has ended.
  virtual int Next() = 0;
  // True when Next() would not wait: a byte is there, or the input has ended.
  virtual bool Ready() = 0;
  // Throws away keys typed ahead (a terminal); a script is typed as the tool asks for it,
  // so scripted sources keep their bytes. True when keys were thrown away.
  virtual bool Discard() { return false; }
};

class QueueKeySource : public KeySource {
 public:
  QueueKeySource() = default;
  explicit QueueKeySource(std::string_view bytes) { Push(bytes); }
  void Push(std::string_view bytes) {
    for (char c : bytes) keys_.push_back(static_cast<uint8_t>(c));
  }
  void PushExtended(uint8_t scan) {
    keys_.push_back(0);
    keys_.push_back(scan);
  }
  int Next() override {
    if (keys_.empty()) return kEnd;
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool Ready() override { return true; }  // a queue never waits
  size_t remaining() const { return keys_.size(); }

 private:
  std::deque<uint8_t> keys_;
};

// Bytes of a file descriptor (standard input of a scripted run). A line feed byte counts
// as Enter, so that scripts can be written line by line.
class FdKeySource : public KeySource {
 public:
  explicit FdKeySource(int fd) : fd_(fd) {}
  int Next() override;
  bool Ready() override;

 private:
  int fd_;
  bool ended_ = false;
};

}  // namespace host

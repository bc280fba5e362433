// Standard-output sinks. Result lines reach the process's standard output byte for byte;
// when standard output is the terminal the console draws on, they are written through the
// console so the screen and its model stay one.
#pragma once

#include <string>

#include "common/console.h"

namespace host {

// Raw bytes to a file descriptor (a redirected standard output).
class FdStdOut : public pit::StdOut {
 public:
  explicit FdStdOut(int fd) : fd_(fd) {}
  void Write(const char* bytes, size_t length) override;

 private:
  int fd_;
};

// Through the console's standard-output write (standard output is the screen).
using ConsoleStdOut = pit::ConsoleStdOut;

// Tests: keeps the bytes, and shows them on a console as a DOS screen would.
class CapturedStdOut : public pit::StdOut {
 public:
  explicit CapturedStdOut(pit::Console* mirror = nullptr) : mirror_(mirror) {}
  void Write(const char* bytes, size_t length) override {
    text_.append(bytes, length);
    if (mirror_) mirror_->StdWrite(bytes, length);
  }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  pit::Console* mirror_;
  std::string text_;
};

}  // namespace host

// The text line codec of the DOS tools' data files: lines with DOS line ends (CR LF on disk,
// CR LF or LF read back), an optional Ctrl-Z end of file, and "label :value" fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/file_io.h"
#include "common/files.h"

namespace pit {

// Writes text with DOS line ends: every LF goes to disk as CR LF.
class TextWriter {
 public:
  TextWriter(Files& files, int handle) : files_(files), handle_(handle) {}
  void Write(const char* text, size_t length);
  void Puts(const char* text);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool failed() const { return failed_; }

 private:
  Files& files_;
  int handle_;
  bool failed_ = false;
};

// Reads a text file as the DOS C run-time's text mode does: CR LF and LF both end a line
// (returned as LF), and a Ctrl-Z (1Ah) byte ends the file, unless the reader is told that
// the file carries raw bytes in its values (kCtrlZIsData), where 1Ah is a character. The
// file ends after `limit` bytes too: what its format can hold (ByteReader).
class TextReader {
 public:
  static constexpr int kEnd = ByteReader::kEnd;
  enum CtrlZ : bool { kCtrlZEndsFile = true, kCtrlZIsData = false };
  TextReader(Files& files, int handle, uint32_t limit, CtrlZ ctrlZ = kCtrlZEndsFile)
      : bytes_(files, handle, limit), ctrlZEndsFile_(ctrlZ) {}
  // The next character (0-255), or kEnd.
  int GetChar();
  // The next line without its end, cut to capacity - 1 characters (the rest of a longer
  // line is skipped). False at the end of the file with nothing read.
  bool GetLine(char* buffer, size_t capacity);
  // Reads up to and including the next `separator`. False when the file ends first.
  bool SkipPast(char separator);
  // Up to `width` characters, or fewer when the line ends first (its end is read too), into
  // `field`: at most `keep` of them are kept and the rest of its `capacity` bytes become
  // zero. Returns the number kept. A "label :value" line is read with SkipPast(':') and
  // GetText.
  size_t GetText(char* field, size_t width, size_t keep, size_t capacity);

 private:
  int RawByte();
  ByteReader bytes_;
  int pending_ = -2;  // a byte read ahead after a lone CR
  bool ended_ = false;  // at a Ctrl-Z that ends the file, or at its end
  bool ctrlZEndsFile_;
};

}  // namespace pit

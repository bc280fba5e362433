// DOS-style files in the current directory. Names are found without regard to letter
// case (EEPROM.DAT, eeprom.dat and EEPROM.dat are one file); a new file gets the name the
// tool uses. Binary files are exact; text files have CR LF line ends on disk.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace pit {

inline constexpr int kNoFile = -1;

enum class OpenMode { kRead, kWrite, kReadWrite };

class Files {
 public:
  virtual ~Files() = default;
  // An existing regular file; kNoFile when missing or not a file (a directory, say).
  virtual int Open(const char* name, OpenMode mode) = 0;
  // Create or truncate for writing; kNoFile on failure.
  virtual int Create(const char* name) = 0;
  // Bytes transferred, or -1 on error.
  virtual int32_t Read(int handle, void* buffer, uint32_t length) = 0;
  virtual int32_t Write(int handle, const void* buffer, uint32_t length) = 0;
  virtual void Close(int handle) = 0;
  virtual bool Delete(const char* name) = 0;
  virtual bool Exists(const char* name) = 0;
  // The DOS hidden attribute.
  virtual bool SetHidden(const char* name, bool hidden) = 0;
  virtual bool IsHidden(const char* name) = 0;
};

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
// the file carries raw bytes in its values (kCtrlZIsData), where 1Ah is a character.
class TextReader {
 public:
  static constexpr int kEnd = -1;
  enum CtrlZ : bool { kCtrlZEndsFile = true, kCtrlZIsData = false };
  TextReader(Files& files, int handle, CtrlZ ctrlZ = kCtrlZEndsFile)
      : files_(files), handle_(handle), ctrlZEndsFile_(ctrlZ) {}
  // The next character (0-255), or kEnd.
  int GetChar();
  // The next line without its end, cut to capacity - 1 characters (the rest of a longer
  // line is skipped). False at the end of the file with nothing read.
  bool GetLine(char* buffer, size_t capacity);

 private:
  int RawByte();
  Files& files_;
  int handle_;
  uint8_t buffer_[256] = {};
  int32_t length_ = 0;
  int32_t position_ = 0;
  int pending_ = -2;  // a byte read ahead after a lone CR
  bool ended_ = false;
  bool ctrlZEndsFile_;
};

}  // namespace pit

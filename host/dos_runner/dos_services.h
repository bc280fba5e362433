// The DOS functions (INT 21h) the programs' run-time calls: setting an interrupt vector,
// handle I/O with standard output (handle 1, so that "> FILE" catches it) and standard
// error, the files of the current directory (create, create under a name DOS makes up,
// open, close, read, write, delete, rename, attributes with the hidden one) and the
// program's end with its exit status.
// Files are the host's DOS-style files (case-insensitive names, the hidden attribute kept
// beside them), so a program's files are those the host build of the same tool writes.
// Where DOS refuses (creating over a hidden file, renaming onto an existing name) this
// refuses too, with DOS's error code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/firmware.h"
#include "host/posix_files.h"

namespace pcsim {
class MemoryMap;
}

namespace dos_runner {

class DosServices {
 public:
  enum class Outcome { kDone, kNotProvided, kExit };

  DosServices(pcsim::MemoryMap& memory, host::PosixFiles& files, pit::StdOut& out, int error_fd);
  ~DosServices();
  DosServices(const DosServices&) = delete;
  DosServices& operator=(const DosServices&) = delete;

  // One call with the registers of INT 21h; carry and AX as DOS sets them. kNotProvided
  // leaves `refused` saying what.
  Outcome Call(pit::Regs& r);
  int exit_status() const { return exit_status_; }
  const std::string& refused() const { return refused_; }

 private:
  static constexpr int kHandles = 20;  // a DOS process's handle table
  static constexpr int kFirstFileHandle = 5;

  Outcome Fail(pit::Regs& r, uint16_t code);
  Outcome NotProvided(std::string what);
  // The ASCIIZ name at segment:offset; nullopt (refused) for a path.
  std::optional<std::string> Name(uint16_t segment, uint16_t offset);
  Outcome Create(pit::Regs& r);
  Outcome Open(pit::Regs& r);
  Outcome Close(pit::Regs& r);
  Outcome Read(pit::Regs& r);
  Outcome Write(pit::Regs& r);
  Outcome Delete(pit::Regs& r);
  Outcome Attributes(pit::Regs& r);
  Outcome Rename(pit::Regs& r);
  Outcome CreateTemporary(pit::Regs& r);
  // The DOS attributes of a directory entry: 10h a directory, else 20h (archive) with 02h
  // when hidden; -1 when there is none.
  int EntryAttributes(const std::string& name);
  int* FileOf(uint16_t handle);

  pcsim::MemoryMap& memory_;
  host::PosixFiles& files_;
  pit::StdOut& out_;
  int error_fd_;
  std::array<int, kHandles> handles_;
  int exit_status_ = 0;
  std::string refused_;
  uint32_t next_temporary_ = 0;  // the number of the next name AH=5Ah makes up
};

}  // namespace dos_runner

/*
 * Carries out the INT 21h calls of a program running in the emulated machine, working on its
 * registers and memory and on host files. Call picks a handler by AH; the handler reads names and
 * data through segment:offset pairs, does the work through files_ or the output streams, and puts
 * its result back into the registers. A DOS failure goes back to the program as carry plus a code
 * in AX, while a request outside the supported set leaves a description in refused_ and yields
 * kNotProvided. Open files live in handles_, a table indexed by DOS handle that the handlers share
 * and the destructor empties.
 */
#include "host/dos_runner/dos_services.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "host/std_out.h"
#include "pcsim/memory_map.h"
#include "pcsim/show_format.h"

namespace dos_runner {

namespace {

// The DOS functions, from DOS's side: dos/ writes its own from the caller's, and the
// equivalence rows hold the two together.
constexpr uint8_t kSetVector = 0x25;
constexpr uint8_t kCreateFile = 0x3C;
constexpr uint8_t kOpenFile = 0x3D;
constexpr uint8_t kCloseFile = 0x3E;
constexpr uint8_t kReadFile = 0x3F;
constexpr uint8_t kWriteFile = 0x40;
constexpr uint8_t kDeleteFile = 0x41;
constexpr uint8_t kFileAttributes = 0x43;
constexpr uint8_t kTerminate = 0x4C;
constexpr uint8_t kRenameFile = 0x56;
constexpr uint8_t kCreateTemporary = 0x5A;

constexpr uint16_t kStandardOutput = 1;
constexpr uint16_t kStandardError = 2;

// DOS error codes.
constexpr uint16_t kFileNotFound = 0x02;
constexpr uint16_t kTooManyOpenFiles = 0x04;
constexpr uint16_t kAccessDenied = 0x05;
constexpr uint16_t kInvalidHandle = 0x06;
constexpr uint16_t kInvalidAccessCode = 0x0C;

constexpr uint16_t kHidden = 0x02;
constexpr uint16_t kDirectory = 0x10;
constexpr uint16_t kArchive = 0x20;
// Together 22h. Handlers mask CX with the complement, so CX=0021h leaves 01h and is refused, while
// 0, 02h, 20h and 22h pass.
constexpr uint16_t kSettableAttributes = kHidden | kArchive;

// Bounds the scan for a terminating zero, so a string without one cannot keep the loop running
// through memory.
constexpr size_t kMaxPath = 128;

// Real-mode address: 1234h:0010h gives 12350h. The sum is not cut to 20 bits, so FFFFh:FFFFh gives
// 10FFEFh, above the first megabyte. Callers cast the offset to 16 bits first, which makes a
// buffer wrap inside its segment.
uint32_t Linear(uint16_t segment, uint16_t offset) { return (uint32_t{segment} << 4) + offset; }


}  // namespace

// memory, files and out are kept by reference and must outlive this object; the destructor still
// uses files. The table has to be filled first because kNoFile is what marks a slot as free.
DosServices::DosServices(pcsim::MemoryMap& memory, host::PosixFiles& files, pit::StdOut& out, int error_fd)
    : memory_(memory), files_(files), out_(out), error_fd_(error_fd) {
  handles_.fill(pit::kNoFile);
}

// Closes what the program left open when it ended, since ending a run through kTerminate closes
// nothing itself.
DosServices::~DosServices() {
  for (int fd : handles_)
    if (fd != pit::kNoFile) files_.Close(fd);
}

// The call counts as done even though it failed: the program sees carry and the code, and goes on
// running.
DosServices::Outcome DosServices::Fail(pit::Regs& r, uint16_t code) {
  r.carry = true;
  r.set_ax(code);
  return Outcome::kDone;
}

// Leaves the registers alone, as the program is not meant to see this result. The text names the
// request for whoever ends the run.
DosServices::Outcome DosServices::NotProvided(std::string what) {
  refused_ = std::move(what);
  return Outcome::kNotProvided;
}

// Reads a zero-terminated name from the program's memory. On an empty optional the refusal text is
// already set, so the caller only has to return kNotProvided.
std::optional<std::string> DosServices::Name(uint16_t segment, uint16_t offset) {
  std::string name;
  for (size_t i = 0; i < kMaxPath; ++i) {
    const char c = static_cast<char>(memory_.Read8(Linear(segment, static_cast<uint16_t>(offset + i))));
    if (c == '\0') break;
    name += c;
  }
  // Only bare names pass: "A.TXT" does, "C:A.TXT" and ".\A.TXT" do not.
  if (name.find_first_of(":\\/") == std::string::npos) return name;
  NotProvided("a file name with a drive or a directory (\"" + name + "\")");
  return std::nullopt;
}

// Returns -1 when no entry matches, so callers test the sign before any bit. A directory gives
// just 10h; a file gives 20h, or 22h when hidden, the archive bit being reported for every file
// rather than looked up.
int DosServices::EntryAttributes(const std::string& name) {
  const std::filesystem::path path = files_.Find(name.c_str());
  if (path.empty()) return -1;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return kDirectory;
  return kArchive | (files_.IsHidden(name.c_str()) ? kHidden : 0);
}

// Returns the table slot rather than the descriptor, so that Close can free it. Null covers a
// handle below the file range, one past the table and one that is not open; the range tests must
// come before the indexing.
int* DosServices::FileOf(uint16_t handle) {
  if (handle < kFirstFileHandle || handle >= kHandles || handles_[handle] == pit::kNoFile) return nullptr;
  return &handles_[handle];
}

DosServices::Outcome DosServices::Call(pit::Regs& r) {
  // Success is the default; after this only Fail sets carry.
  r.carry = false;
  switch (r.ah()) {
    case kSetVector: {
      const uint8_t far_pointer[4] = {static_cast<uint8_t>(r.dx()), static_cast<uint8_t>(r.dx() >> 8),
                                      static_cast<uint8_t>(r.ds), static_cast<uint8_t>(r.ds >> 8)};
      // A vector is four bytes at its number times 4, offset first and low byte first: AL=21h
      // writes DX to 84h and DS to 86h.
      memory_.Write(uint32_t{r.al()} * 4, far_pointer, sizeof far_pointer);
      return Outcome::kDone;
    }
    case kCreateFile: return Create(r);
    case kOpenFile: return Open(r);
    case kCloseFile: return Close(r);
    case kReadFile: return Read(r);
    case kWriteFile: return Write(r);
    case kDeleteFile: return Delete(r);
    case kFileAttributes: return Attributes(r);
    case kTerminate:
      exit_status_ = r.al();
      return Outcome::kExit;
    case kRenameFile: return Rename(r);
    case kCreateTemporary: return CreateTemporary(r);
    default: return NotProvided(pcsim::Format("INT 21h AH=%02Xh", r.ah()));
  }
}

DosServices::Outcome DosServices::Create(pit::Regs& r) {
  const std::optional<std::string> name = Name(r.ds, r.dx());
  if (!name) return Outcome::kNotProvided;
  if ((r.cx() & ~kSettableAttributes) != 0)
    return NotProvided(pcsim::Format("INT 21h AH=3Ch with the attributes %04Xh (only hidden and archive are)", r.cx()));
  const int existing = EntryAttributes(*name);
  // DOS creates over an existing file only when the attributes asked for keep it hidden.
  if (existing >= 0 && ((existing & kDirectory) || ((existing & kHidden) && !(r.cx() & kHidden))))
    return Fail(r, kAccessDenied);
  // The lowest free slot is taken. Looking for it before the host file is touched means a full
  // table creates nothing.
  int handle = kFirstFileHandle;
  while (handle < kHandles && handles_[handle] != pit::kNoFile) ++handle;
  if (handle == kHandles) return Fail(r, kTooManyOpenFiles);
  const int fd = files_.Create(name->c_str());
  if (fd == pit::kNoFile) return Fail(r, kAccessDenied);
  // The slot is filled only after this step, so on failure the descriptor is closed here and no
  // handle refers to it.
  if ((r.cx() & kHidden) && !files_.SetHidden(name->c_str(), true)) {
    files_.Close(fd);
    return Fail(r, kAccessDenied);
  }
  handles_[handle] = fd;
  r.set_ax(static_cast<uint16_t>(handle));
  return Outcome::kDone;
}

// DOS makes up a name that no entry of the directory has and appends it to the path at
// DS:DX, as MS-DOS 3 and 4 do: eight hex digits (here counted from 0, so a run repeats).
// Only the current directory is provided ("" or ".\\").
DosServices::Outcome DosServices::CreateTemporary(pit::Regs& r) {
  std::string path;
  for (size_t i = 0; i < kMaxPath; ++i) {
    const char c = static_cast<char>(memory_.Read8(Linear(r.ds, static_cast<uint16_t>(r.dx() + i))));
    if (c == '\0') break;
    path += c;
  }
  // The path is checked by hand because Name would refuse the backslash in ".\".
  if (!path.empty() && path != ".\\")
    return NotProvided("INT 21h AH=5Ah in a directory other than the current one (\"" + path + "\")");
  if ((r.cx() & ~kSettableAttributes) != 0)
    return NotProvided(pcsim::Format("INT 21h AH=5Ah with the attributes %04Xh (only hidden and archive are)", r.cx()));
  int handle = kFirstFileHandle;
  while (handle < kHandles && handles_[handle] != pit::kNoFile) ++handle;
  if (handle == kHandles) return Fail(r, kTooManyOpenFiles);
  // The counter moves on with each try, so names already tried are not tried again in later calls.
  std::string name = pcsim::Format("%08X", next_temporary_++);
  while (EntryAttributes(name) >= 0) name = pcsim::Format("%08X", next_temporary_++);
  const int fd = files_.CreateNew(name.c_str());
  if (fd == pit::kNoFile) return Fail(r, kAccessDenied);
  if ((r.cx() & kHidden) && !files_.SetHidden(name.c_str(), true)) {
    files_.Close(fd);
    // The name was free a moment ago, so the file is this call's own and can be removed again.
    files_.Delete(name.c_str());
    return Fail(r, kAccessDenied);
  }
  const std::string full = path + name;
  // The loop runs one step past the text to write the closing zero: ".\" becomes ".\00000000" and
  // takes 11 bytes, which the program's buffer must have room for.
  for (size_t i = 0; i <= full.size(); ++i)
    memory_.Write8(Linear(r.ds, static_cast<uint16_t>(r.dx() + i)), i < full.size() ? static_cast<uint8_t>(full[i]) : 0);
  handles_[handle] = fd;
  r.set_ax(static_cast<uint16_t>(handle));
  return Outcome::kDone;
}

DosServices::Outcome DosServices::Open(pit::Regs& r) {
  const std::optional<std::string> name = Name(r.ds, r.dx());
  if (!name) return Outcome::kNotProvided;
  // Only the low three bits choose the access; the higher bits of AL are ignored, so 42h opens for
  // reading and writing like 02h.
  const int access = r.al() & 0x07;
  if (access > 2) return Fail(r, kInvalidAccessCode);
  int handle = kFirstFileHandle;
  while (handle < kHandles && handles_[handle] != pit::kNoFile) ++handle;
  // This test precedes the lookup, so with a full table a missing file reports 04h, not 02h.
  if (handle == kHandles) return Fail(r, kTooManyOpenFiles);
  const int attributes = EntryAttributes(*name);
  if (attributes < 0) return Fail(r, kFileNotFound);
  if (attributes & kDirectory) return Fail(r, kAccessDenied);
  const int fd = files_.Open(name->c_str(), access == 0   ? pit::OpenMode::kRead
                                           : access == 1 ? pit::OpenMode::kWrite
                                                         : pit::OpenMode::kReadWrite);
  if (fd == pit::kNoFile) return Fail(r, kAccessDenied);
  handles_[handle] = fd;
  r.set_ax(static_cast<uint16_t>(handle));
  return Outcome::kDone;
}

DosServices::Outcome DosServices::Close(pit::Regs& r) {
  int* fd = FileOf(r.bx());
  if (!fd) return Fail(r, kInvalidHandle);
  files_.Close(*fd);
  *fd = pit::kNoFile;
  return Outcome::kDone;
}

DosServices::Outcome DosServices::Read(pit::Regs& r) {
  int* fd = FileOf(r.bx());
  if (!fd) {
    // Standard handles are not in the table. Reading from one ends the run, whereas an unopened
    // file handle is an error the program can deal with.
    if (r.bx() < kFirstFileHandle) return NotProvided("INT 21h AH=3Fh from handle " + std::to_string(r.bx()));
    return Fail(r, kInvalidHandle);
  }
  std::vector<uint8_t> bytes(r.cx());
  const int32_t n = files_.Read(*fd, bytes.data(), r.cx());
  if (n < 0) return Fail(r, kAccessDenied);
  // The buffer wraps within its segment, as a 16-bit offset does.
  for (int32_t i = 0; i < n; ++i)
    memory_.Write8(Linear(r.ds, static_cast<uint16_t>(r.dx() + i)), bytes[static_cast<size_t>(i)]);
  // AX is the count really read, which may be below CX. It always fits, as CX asks for at most
  // 65535 bytes.
  r.set_ax(static_cast<uint16_t>(n));
  return Outcome::kDone;
}

DosServices::Outcome DosServices::Write(pit::Regs& r) {
  std::vector<uint8_t> bytes(r.cx());
  // The data is collected before the handle is looked at, as all three destinations below need it.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = memory_.Read8(Linear(r.ds, static_cast<uint16_t>(r.dx() + i)));
  if (r.bx() == kStandardOutput) {
    if (!bytes.empty()) out_.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    r.set_ax(r.cx());
    return Outcome::kDone;
  }
  if (r.bx() == kStandardError) {
    if (!bytes.empty()) host::FdStdOut(error_fd_).Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    r.set_ax(r.cx());
    return Outcome::kDone;
  }
  int* fd = FileOf(r.bx());
  if (!fd) {
    if (r.bx() < kFirstFileHandle) return NotProvided("INT 21h AH=40h to handle " + std::to_string(r.bx()));
    return Fail(r, kInvalidHandle);
  }
  // Reached only for an open file; with CX=0 the two output handles simply return AX=0.
  if (bytes.empty()) return NotProvided("INT 21h AH=40h with CX=0, which cuts the file at its pointer");
  const int32_t n = files_.Write(*fd, bytes.data(), r.cx());
  if (n < 0) return Fail(r, kAccessDenied);
  r.set_ax(static_cast<uint16_t>(n));
  return Outcome::kDone;
}

DosServices::Outcome DosServices::Delete(pit::Regs& r) {
  const std::optional<std::string> name = Name(r.ds, r.dx());
  if (!name) return Outcome::kNotProvided;
  const int attributes = EntryAttributes(*name);
  if (attributes < 0) return Fail(r, kFileNotFound);
  // The directory test comes first, so files_.Delete is never called on one.
  if ((attributes & kDirectory) || !files_.Delete(name->c_str())) return Fail(r, kAccessDenied);
  return Outcome::kDone;
}

DosServices::Outcome DosServices::Attributes(pit::Regs& r) {
  const std::optional<std::string> name = Name(r.ds, r.dx());
  if (!name) return Outcome::kNotProvided;
  const int attributes = EntryAttributes(*name);
  if (attributes < 0) return Fail(r, kFileNotFound);
  switch (r.al()) {
    case 0:
      r.set_cx(static_cast<uint16_t>(attributes));
      return Outcome::kDone;
    case 1:
      if (attributes & kDirectory) return Fail(r, kAccessDenied);
      if ((r.cx() & ~kSettableAttributes) != 0)
        return NotProvided(pcsim::Format("INT 21h AX=4301h with the attributes %04Xh (only hidden and archive are)", r.cx()));
      // Hidden is the one bit handed to the host; CX=0020h therefore makes a hidden file visible.
      if (!files_.SetHidden(name->c_str(), (r.cx() & kHidden) != 0)) return Fail(r, kAccessDenied);
      return Outcome::kDone;
    default: return NotProvided(pcsim::Format("INT 21h AX=43%02Xh", r.al()));
  }
}

DosServices::Outcome DosServices::Rename(pit::Regs& r) {
  // The second name is read only if the first was accepted. This keeps the first refusal's text
  // from being overwritten and lets the single test of `to` cover both names.
  const std::optional<std::string> from = Name(r.ds, r.dx()), to = from ? Name(r.es, r.di()) : std::nullopt;
  if (!to) return Outcome::kNotProvided;
  const int source = EntryAttributes(*from);
  if (source < 0) return Fail(r, kFileNotFound);
  // DOS renames onto a free name only.
  if ((source & kDirectory) || EntryAttributes(*to) >= 0 || !files_.Rename(from->c_str(), to->c_str()))
    return Fail(r, kAccessDenied);
  return Outcome::kDone;
}

}  // namespace dos_runner

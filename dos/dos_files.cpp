#include "dos/dos_files.h"

#include "common/firmware.h"
#include "dos/pc_services.h"
#include "dos/real_mode.h"

namespace dos {

namespace {

constexpr uint8_t kCreateFile = 0x3C;
constexpr uint8_t kOpenFile = 0x3D;
constexpr uint8_t kCloseFile = 0x3E;
constexpr uint8_t kReadFile = 0x3F;
constexpr uint8_t kWriteFile = 0x40;
constexpr uint8_t kDeleteFile = 0x41;
constexpr uint8_t kFileAttributes = 0x43;  // AL = 0 get, 1 set
constexpr uint8_t kRenameFile = 0x56;      // DS:DX the old name, ES:DI the new one
constexpr uint8_t kCreateUniqueFile = 0x5A;  // DS:DX a path ending in "\", 13 bytes after it
constexpr uint8_t kGetAttributes = 0x00;
constexpr uint8_t kSetAttributes = 0x01;

constexpr uint16_t kStandardOutput = 1;
constexpr uint16_t kHiddenAttribute = 0x02;
constexpr uint16_t kDirectoryAttribute = 0x10;
constexpr uint16_t kNotChangeableAttributes = 0x18;  // volume label, directory

// One DOS read or write moves at most this much; longer transfers go in pieces.
constexpr uint32_t kTransferPiece = 0x8000;

pit::Regs Dos(uint8_t function) {
  pit::Regs r;
  r.set_ah(function);
  r.ds = r.es = DataSegment();
  return r;
}

// False when DOS sets carry.
bool Call(pit::Regs& r) {
  r.carry = (CallInterrupt(kDosVector, r) & kCarryFlag) != 0;
  return !r.carry;
}

// With DS:DX at `name`.
bool CallWithName(pit::Regs& r, const char* name) {
  r.set_dx(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)));
  return Call(r);
}

bool Attributes(const char* name, uint16_t& attributes) {
  pit::Regs r = Dos(kFileAttributes);
  r.set_al(kGetAttributes);
  if (!CallWithName(r, name)) return false;
  attributes = r.cx();
  return true;
}

bool SetAttributes(const char* name, uint16_t attributes) {
  pit::Regs r = Dos(kFileAttributes);
  r.set_al(kSetAttributes);
  r.set_cx(attributes);
  return CallWithName(r, name);
}

// Reads or writes in pieces; bytes moved, or -1 when the first piece fails.
int32_t Transfer(uint8_t function, int handle, uintptr_t buffer, uint32_t length) {
  if (handle < 0) return -1;
  uint32_t done = 0;
  while (done < length) {
    const uint32_t piece = length - done < kTransferPiece ? length - done : kTransferPiece;
    pit::Regs r = Dos(function);
    r.set_bx(static_cast<uint16_t>(handle));
    r.set_cx(static_cast<uint16_t>(piece));
    r.set_dx(static_cast<uint16_t>(buffer + done));
    if (!Call(r)) return done > 0 ? static_cast<int32_t>(done) : -1;
    done += r.ax();
    if (r.ax() < piece) break;  // end of file, or a full disk
  }
  return static_cast<int32_t>(done);
}

}  // namespace

void DosStdOut::Write(const char* bytes, size_t length) {
  static constexpr char kCrLf[2] = {'\r', '\n'};
  const auto out = [](const char* p, size_t n) {
    if (n > 0) Transfer(kWriteFile, kStandardOutput, reinterpret_cast<uintptr_t>(p), static_cast<uint32_t>(n));
  };
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] != '\n') continue;
    out(bytes + start, i - start);
    out(kCrLf, sizeof kCrLf);
    start = i + 1;
  }
  out(bytes + start, length - start);
}

int DosFiles::Open(const char* name, pit::OpenMode mode) {
  pit::Regs r = Dos(kOpenFile);
  r.set_al(mode == pit::OpenMode::kRead ? 0 : mode == pit::OpenMode::kWrite ? 1 : 2);
  if (!CallWithName(r, name)) return pit::kNoFile;
  return r.ax();
}

int DosFiles::Create(const char* name) {
  pit::Regs r = Dos(kCreateFile);
  r.set_cx(0);
  if (CallWithName(r, name)) return r.ax();
  // DOS refuses to create over a hidden file; truncating it keeps it hidden, as the
  // same file does on the host.
  uint16_t attributes = 0;
  if (!Attributes(name, attributes) || (attributes & kNotChangeableAttributes) != 0 ||
      (attributes & kHiddenAttribute) == 0)
    return pit::kNoFile;
  r = Dos(kCreateFile);
  r.set_cx(attributes);
  return CallWithName(r, name) ? r.ax() : pit::kNoFile;
}

// DOS makes up a name no entry of the current directory has and creates the file under
// it, appending the name to the path ".\\" (an empty path would be the root directory on
// some DOSes). The caller gets the bare name: the file is in the current directory.
int DosFiles::CreateTemporary(const char*, char* tempName, size_t size) {
  static constexpr char kHere[] = ".\\";
  static constexpr size_t kHereLength = sizeof kHere - 1;
  static constexpr size_t kGeneratedName = 13;  // 8.3 and its zero
  if (size < kHereLength + kGeneratedName) return pit::kNoFile;
  for (size_t i = 0; i < size; ++i) tempName[i] = i < kHereLength ? kHere[i] : '\0';
  pit::Regs r = Dos(kCreateUniqueFile);
  r.set_cx(0);
  if (!CallWithName(r, tempName)) return pit::kNoFile;
  for (size_t i = 0; i + kHereLength < size; ++i) tempName[i] = tempName[i + kHereLength];
  return r.ax();
}

int32_t DosFiles::Read(int handle, void* buffer, uint32_t length) {
  return Transfer(kReadFile, handle, reinterpret_cast<uintptr_t>(buffer), length);
}

// A DOS write of 0 bytes would cut the file at the file pointer: nothing is written.
int32_t DosFiles::Write(int handle, const void* buffer, uint32_t length) {
  if (handle < 0) return -1;
  if (length == 0) return 0;
  return Transfer(kWriteFile, handle, reinterpret_cast<uintptr_t>(buffer), length);
}

void DosFiles::Close(int handle) {
  if (handle < 0) return;
  pit::Regs r = Dos(kCloseFile);
  r.set_bx(static_cast<uint16_t>(handle));
  Call(r);
}

bool DosFiles::Delete(const char* name) {
  pit::Regs r = Dos(kDeleteFile);
  return CallWithName(r, name);
}

// DOS renames only onto a free name: a file of the new name is deleted first, so the
// rename replaces it; anything else of that name (a directory) makes it fail. The hidden
// attribute belongs to the file and goes with it.
bool DosFiles::Rename(const char* from, const char* to) {
  uint16_t attributes = 0;
  if (!Attributes(from, attributes) || (attributes & kNotChangeableAttributes) != 0) return false;
  if (Attributes(to, attributes)) {
    if ((attributes & kNotChangeableAttributes) != 0 || !Delete(to)) return false;
  }
  pit::Regs r = Dos(kRenameFile);
  r.set_di(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(to)));
  return CallWithName(r, from);
}

bool DosFiles::Exists(const char* name) {
  uint16_t attributes = 0;
  return Attributes(name, attributes);
}

bool DosFiles::SetHidden(const char* name, bool hidden) {
  uint16_t attributes = 0;
  if (!Attributes(name, attributes) || (attributes & kDirectoryAttribute) != 0) return false;
  const uint16_t wanted = hidden ? attributes | kHiddenAttribute
                                 : static_cast<uint16_t>(attributes & ~kHiddenAttribute);
  if (wanted == attributes) return true;
  // Some DOSes accept the call and keep nothing (DOSBox's drives): only the attribute
  // read back counts.
  return SetAttributes(name, wanted) && IsHidden(name) == hidden;
}

bool DosFiles::IsHidden(const char* name) {
  uint16_t attributes = 0;
  return Attributes(name, attributes) && (attributes & kHiddenAttribute) != 0;
}

}  // namespace dos

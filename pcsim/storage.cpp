#include "pcsim/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "pcsim/machine_error.h"

namespace pcsim {

namespace fs = std::filesystem;

namespace {
void WriteTemporary(const fs::path& temp, const void* data, size_t size) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw MachineError("cannot write " + temp.string() + ": " + std::strerror(errno));
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      throw MachineError("cannot write " + temp.string() + ": " + std::strerror(err));
    }
    done += static_cast<size_t>(n);
  }
  // No fsync: the rename makes the commit atomic against a killed run, which is what the
  // machine promises; surviving a host crash is not worth a disk flush per commit.
  if (::close(fd) != 0)
    throw MachineError("cannot write " + temp.string() + ": " + std::strerror(errno));
}

fs::path TemporaryFor(const fs::path& path) { return path.string() + ".tmp"; }
}  // namespace

void WriteFileAtomically(const fs::path& path, const void* data, size_t size) {
  const fs::path temp = TemporaryFor(path);
  WriteTemporary(temp, data, size);
  if (std::rename(temp.c_str(), path.c_str()) != 0)
    throw MachineError("cannot replace " + path.string() + ": " + std::strerror(errno));
}

void Storage::Add(const std::string& name, std::vector<uint8_t> bytes) {
  images_[name] = std::move(bytes);
}

std::vector<uint8_t>& Storage::Image(const std::string& name) {
  auto it = images_.find(name);
  if (it == images_.end()) throw MachineError("the machine has no image '" + name + "'");
  return it->second;
}

const std::vector<uint8_t>& Storage::Image(const std::string& name) const {
  auto it = images_.find(name);
  if (it == images_.end()) throw MachineError("the machine has no image '" + name + "'");
  return it->second;
}

std::vector<std::string> Storage::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : images_) names.push_back(name);
  return names;
}

void Storage::Commit(const std::string& name) {
  const std::vector<uint8_t>& bytes = Image(name);
  if (!persistent()) return;
  const fs::path path = directory_ / FileName(name);
  if (interrupt_next_commit_) {
    interrupt_next_commit_ = false;
    WriteTemporary(TemporaryFor(path), bytes.data(), bytes.size());
    return;
  }
  WriteFileAtomically(path, bytes.data(), bytes.size());
}

void Storage::CommitAll() {
  for (const auto& [name, bytes] : images_) Commit(name);
}

void Storage::Load(const std::string& name, uint64_t expected_size) {
  const fs::path path = directory_ / FileName(name);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw MachineError("image " + FileName(name) + " is missing");
  const uint64_t size = fs::file_size(path, ec);
  if (ec) throw MachineError("image " + FileName(name) + " cannot be read: " + ec.message());
  if (size != expected_size)
    throw MachineError("image " + FileName(name) + " has " + std::to_string(size) +
                       " bytes, the profile says " + std::to_string(expected_size) +
                       (size < expected_size ? " (truncated)" : ""));
  std::vector<uint8_t> bytes(size);
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    throw MachineError("image " + FileName(name) + " cannot be read");
  images_[name] = std::move(bytes);
}

}  // namespace pcsim

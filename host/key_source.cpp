#include "host/key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host {

int FdKeySource::Next() {
  if (ended_) return kEnd;
  for (;;) {
    unsigned char byte;
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return byte == '\n' ? '\r' : byte;
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
    return kEnd;
  }
}

bool FdKeySource::Ready() {
  if (ended_) return false;
  pollfd p{fd_, POLLIN, 0};
  // A short wait keeps a tool that polls for a key from spinning the CPU.
  return ::poll(&p, 1, 1) == 1 && (p.revents & (POLLIN | POLLHUP));
}

}  // namespace host

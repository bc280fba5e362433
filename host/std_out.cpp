#include "host/std_out.h"

#include <unistd.h>

#include <cerrno>

namespace host {

void FdStdOut::Write(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd_, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed pipe: the output is lost, the run goes on
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace host

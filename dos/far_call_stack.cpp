#include "dos/far_call_stack.h"

namespace dos {

size_t BuildFarCallStack(pit::RealPtr entry, pit::RealPtr return_to, const uint16_t* args,
                         size_t count, uint16_t (&image)[kFarCallImageWords]) {
  if (count > kMaxFarCallArguments) return 0;
  size_t n = 0;
  image[n++] = entry.offset;  // popped by RETF into IP ...
  image[n++] = entry.segment;  // ... and CS
  image[n++] = return_to.offset;  // the entry's own RETF comes back here
  image[n++] = return_to.segment;
  // Pushing args[count - 1] first and args[0] last leaves them in declaration order
  // upwards from the return address.
  for (size_t i = 0; i < count; ++i) image[n++] = args[i];
  return n;
}

}  // namespace dos

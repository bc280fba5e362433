// The terminal key decoder: any bytes a terminal (or someone at it) sends. What comes out is
// always a sequence of whole PC keys: a 0 byte only ever starts an extended key and is
// followed by a non-zero scan code, and a flush leaves nothing half read.
#include "host/terminal_keys.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckWholeKeys(const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '\0') continue;
    if (i + 1 == keys.size()) pit_fuzz::Fail("an extended key without its scan code");
    if (keys[i + 1] == '\0') pit_fuzz::Fail("an extended key with scan code 0");
    ++i;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A 1Fh byte stands for the pause after which a pending sequence counts as typed keys.
  constexpr uint8_t kPause = 0x1F;
  host::KeyDecoder decoder;
  std::string keys;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == kPause) {
      decoder.Flush(keys);
      if (decoder.pending()) pit_fuzz::Fail("a sequence still pending after a flush");
      CheckWholeKeys(keys);
    } else {
      decoder.Feed(data[i], keys);
    }
  }
  decoder.Flush(keys);
  if (decoder.pending()) pit_fuzz::Fail("a sequence still pending after a flush");
  CheckWholeKeys(keys);
  // One byte yields at most two keys' bytes (Esc and the byte after it, or one extended key).
  if (keys.size() > 2 * size + 2) pit_fuzz::Fail("more key bytes than the input can make");
  return 0;
}

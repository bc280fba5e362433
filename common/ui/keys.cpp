#include "common/ui/keys.h"

namespace pit::ui {

Key ReadKey(Console& console) {
  Key k;
  k.code = console.ReadKey();
  if (k.code == key::kExtended) {
    k.extended = true;
    k.code = console.ReadKey();
  }
  return k;
}

Key ReadKeyWithScan(Console& console) {
  const KeyWithScan k = console.ReadKeyWithScan();
  if (k.ascii == key::kExtended) return ExtendedKey(k.scan);
  return PlainKey(static_cast<char>(k.ascii));
}

void WaitKeyPress(Console& console) { ReadKey(console); }

char WaitForKeyOf(Console& console, const char* keys) {
  for (;;) {
    const Key k = ReadKey(console);
    if (!k.extended && k.code != 0 && Contains(keys, k.Char())) return k.Char();
  }
}

}  // namespace pit::ui

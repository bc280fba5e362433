/*
 * Turns the console's two ways of reading into one Key, so callers need not handle the leading 0
 * of an extended key themselves.
 */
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

}  // namespace pit::ui

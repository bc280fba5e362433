// KEYS.EXE: types keys for the DOS program that a batch file starts next, by storing them
// in the BIOS keyboard buffer (INT 16h AH=05h), and counts what a program left there.
//
//   KEYS word ...   each word is a key name (ESC ENTER TAB BS SPACE UP DOWN LEFT RIGHT
//                   PGUP PGDN DEL F1, any letter case) or text whose characters are typed
//                   one after another; exit status 0, or 1 when the buffer is full
//   KEYS /COUNT     takes every key out of the buffer; exit status: how many there were
#include <cstdint>

#include "common/console.h"
#include "common/firmware.h"
#include "dos/pc_services.h"
#include "dos/program.h"
#include "dos/real_mode.h"

namespace {

constexpr uint8_t kReadKey = 0x00;
constexpr uint8_t kKeyStatus = 0x01;
constexpr uint8_t kStoreKey = 0x05;
constexpr int kExitBufferFull = 1;

struct NamedKey {
  const char* name;
  uint8_t ascii;
  uint8_t scan;
};

namespace key = pit::key;
constexpr NamedKey kNamedKeys[] = {
    {"ESC", key::kEsc, key::kScanEsc},   {"ENTER", key::kEnter, key::kScanEnter},
    {"TAB", key::kTab, key::kScanTab},   {"BS", key::kBackspace, key::kScanBackspace},
    {"SPACE", ' ', 0x39},                {"UP", 0, key::kUp},
    {"DOWN", 0, key::kDown},             {"LEFT", 0, key::kLeft},
    {"RIGHT", 0, key::kRight},           {"PGUP", 0, key::kPgUp},
    {"PGDN", 0, key::kPgDn},             {"DEL", 0, key::kDel},
    {"F1", 0, key::kF1},
};

// The rows of a US keyboard with the scan code of their first key.
struct KeyRow {
  const char* keys;
  uint8_t first_scan;
};
constexpr KeyRow kKeyRows[] = {
    {"1234567890-=", 0x02}, {"QWERTYUIOP[]", 0x10}, {"ASDFGHJKL;'`", 0x1E}, {"\\ZXCVBNM,./", 0x2B},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (Upper(*a) != Upper(*b)) return false;
  return *a == *b;
}

uint8_t ScanOf(char c) {
  if (c == ' ') return 0x39;
  for (const KeyRow& row : kKeyRows)
    for (int i = 0; row.keys[i]; ++i)
      if (row.keys[i] == Upper(c)) return static_cast<uint8_t>(row.first_scan + i);
  return 0;
}

uint32_t Keyboard(pit::Regs& r) { return dos::CallInterrupt(dos::kKeyboardVector, r); }

// False when the buffer is full.
bool Store(uint8_t ascii, uint8_t scan) {
  pit::Regs r;
  r.set_ah(kStoreKey);
  r.set_ch(scan);
  r.set_cl(ascii);
  Keyboard(r);
  return r.al() == 0;
}

int CountAndTake() {
  int n = 0;
  for (;;) {
    pit::Regs status;
    status.set_ah(kKeyStatus);
    if (Keyboard(status) & dos::kZeroFlag) return n;
    pit::Regs take;
    take.set_ah(kReadKey);
    Keyboard(take);
    ++n;
  }
}

bool Type(const char* word) {
  for (const NamedKey& k : kNamedKeys)
    if (SameName(word, k.name)) return Store(k.ascii, k.scan);
  for (const char* c = word; *c; ++c)
    if (!Store(static_cast<uint8_t>(*c), ScanOf(*c))) return false;
  return true;
}

}  // namespace

extern "C" int DosProgramMain(int argc, char** argv) {
  if (argc == 2 && SameName(argv[1], "/COUNT")) return CountAndTake();
  for (int i = 1; i < argc; ++i)
    if (!Type(argv[i])) return kExitBufferFull;
  return 0;
}

// An image whose GOT holds a slot that no relocation reaches: a weak reference that nothing
// defines, assembled without GOT relaxation so that the code still loads it from the GOT.
#include <cstdint>

extern "C" const uint32_t kOptionalTable[] __attribute__((weak, visibility("hidden")));

extern "C" uint64_t efi_main(void*, void*);
extern "C" uint64_t efi_main(void*, void*) { return kOptionalTable ? kOptionalTable[0] : 0; }

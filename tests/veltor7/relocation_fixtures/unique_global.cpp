// An image that reads a table the way the tool once read its master access words: an inline
// constexpr object (one definition per program) reached by address. Compiled with -fpic and
// default visibility, the address comes from a GOT slot that only a dynamic loader would fill
// (R_X86_64_GLOB_DAT); compiled with the images' options it is PC-relative.
#include <cstdint>

inline constexpr uint32_t kWords[3] = {0x0A0B0000, 0x0C0D0000, 0x08080118};

extern "C" uint64_t efi_main(void*, void*);
extern "C" uint64_t efi_main(void*, void*) {
  const volatile uint32_t* words = kWords;  // read from memory: the address is needed
  return words[0] + words[1] + words[2];
}

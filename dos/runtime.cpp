// What the compiler and the tools expect of a C run-time, for the DOS build: the memory
// and string functions of <cstring> that the code uses, vsnprintf, and the C++ ABI's few
// symbols. There is no heap: nothing is allocated, so nothing is ever deleted.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "dos/print_format.h"
#include "dos/program.h"

extern "C" {

// The C library's declarations, which this file is in place of.
void* memcpy(void* dest, const void* src, size_t n);
void* memmove(void* dest, const void* src, size_t n);
void* memset(void* dest, int c, size_t n);
int memcmp(const void* a, const void* b, size_t n);
void* memchr(const void* s, int c, size_t n);
size_t strlen(const char* s);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t n);
char* strchr(const char* s, int c);
int vsnprintf(char* buffer, size_t capacity, const char* format, va_list args);
int snprintf(char* buffer, size_t capacity, const char* format, ...);
void __cxa_pure_virtual();
int __cxa_atexit(void (*destructor)(void*), void* object, void* dso);
int atexit(void (*function)());

// String instructions rather than loops: the compiler may turn a loop back into a call to
// the function it is part of.
void* memcpy(void* dest, const void* src, size_t n) {
  void* d = dest;
  asm volatile("cld\n\trep movsb (%%esi), %%es:(%%edi)"
               : "+D"(d), "+S"(src), "+c"(n) : : "memory");
  return dest;
}

void* memmove(void* dest, const void* src, size_t n) {
  if (dest <= src || static_cast<const char*>(src) + n <= static_cast<char*>(dest))
    return memcpy(dest, src, n);
  void* d = static_cast<char*>(dest) + n - 1;
  const void* s = static_cast<const char*>(src) + n - 1;
  asm volatile("std\n\trep movsb (%%esi), %%es:(%%edi)\n\tcld"
               : "+D"(d), "+S"(s), "+c"(n) : : "memory");
  return dest;
}

void* memset(void* dest, int c, size_t n) {
  void* d = dest;
  asm volatile("cld\n\trep stosb %%al, %%es:(%%edi)"
               : "+D"(d), "+c"(n) : "a"(c) : "memory");
  return dest;
}

int memcmp(const void* a, const void* b, size_t n) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

void* memchr(const void* s, int c, size_t n) {
  const auto* p = static_cast<const unsigned char*>(s);
  for (size_t i = 0; i < n; ++i)
    if (p[i] == static_cast<unsigned char>(c)) return const_cast<unsigned char*>(p + i);
  return nullptr;
}

size_t strlen(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

int strcmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto x = static_cast<unsigned char>(*a);
    const auto y = static_cast<unsigned char>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

int strncmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

char* strchr(const char* s, int c) {
  for (;; ++s) {
    if (*s == static_cast<char>(c)) return const_cast<char*>(s);
    if (*s == '\0') return nullptr;
  }
}

int vsnprintf(char* buffer, size_t capacity, const char* format, va_list args) {
  return static_cast<int>(dos::FormatText(buffer, capacity, format, args));
}

int snprintf(char* buffer, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(buffer, capacity, format, args);
  va_end(args);
  return n;
}

// A pure virtual function called during construction or destruction: a fault of the
// program, which ends at once.
void __cxa_pure_virtual() { dos::Exit(0xFF); }

// Static objects with destructors register them here; a DOS program's memory is freed
// by DOS when it ends, so they are not run.
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
int atexit(void (*)()) { return 0; }

}  // extern "C"

// Deleting destructors of classes with virtual destructors refer to these; no object of
// the program lives on a heap, so they are never called.
void operator delete(void*) noexcept {}
void operator delete(void*, size_t) noexcept {}

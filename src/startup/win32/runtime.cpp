// The few C++ run-time pieces the stub needs, on malloc and free. The library
// versions bring exception support, the demangler and the unwinder with them
// (tens of kilobytes); the stub is built without exceptions, so an allocation
// that fails returns null and the caller copes, as the core's code does.
#include <stdlib.h>

#include <new>

void* operator new(size_t size) { return malloc(size ? size : 1); }
void* operator new[](size_t size) { return malloc(size ? size : 1); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }

// Called only if a pure virtual function is reached through a broken object.
extern "C" void __cxa_pure_virtual() { abort(); }

#if defined(__i386__)
#include "common/divide.h"

// The compiler calls these for 64-bit division on i686. The run-time library's
// own come with unwind tables in a section of their own (1.1 KB in all); these
// take the processor's divide instruction twice when the divisor fits in 32
// bits (every division the stub makes) and long division otherwise.
// Link-time optimisation does not see compiler-generated calls: "used" keeps
// the definitions.
extern "C" __attribute__((used)) u64 __udivdi3(u64 numerator, u64 divisor) {
  if (divisor >> 32) return DivideU64(numerator, divisor);
  u32 d = (u32)divisor, high = (u32)(numerator >> 32);
  u32 quotientHigh = high / d, rest = high % d, quotientLow;
  __asm__("divl %4" : "=a"(quotientLow), "=d"(rest) : "a"((u32)numerator), "d"(rest), "rm"(d));
  return (u64)quotientHigh << 32 | quotientLow;
}

extern "C" __attribute__((used)) i64 __divdi3(i64 numerator, i64 divisor) {
  u64 quotient = __udivdi3(numerator < 0 ? 0 - (u64)numerator : (u64)numerator,
                           divisor < 0 ? 0 - (u64)divisor : (u64)divisor);
  return (numerator < 0) != (divisor < 0) ? (i64)(0 - quotient) : (i64)quotient;
}

#endif

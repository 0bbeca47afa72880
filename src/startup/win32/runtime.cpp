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

// The project's method setting beside the method numbers of the format:
// auto packs each entry the smallest of stored, method 1 and method 2, and
// stores an entry that would save less than 1%.
#pragma once
#include <cstddef>

const int kMethodAuto = -1;

// Whether an entry of `size` bytes that packs to `packedSize` is written
// packed under the method setting, or stored: packing must shrink it, and
// under auto by 1% at least (less is not worth a decoding at install time).
inline bool KeepsPacked(int methodSetting, size_t size, size_t packedSize) {
  if (packedSize >= size) return false;
  return methodSetting != kMethodAuto || (size - packedSize) * 100 >= size;
}

// Fixed-width integer names shared by the stub and the builder.
#pragma once
#include <stddef.h>
#include <stdint.h>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t i8;
typedef int16_t i16;
typedef int32_t i32;
typedef int64_t i64;

// On little-endian machines a field is one unaligned load or store: written
// that way the size-built stub inlines these instead of calling them (the
// byte-by-byte form looks too large to the inliner before it is merged).
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline u16 GetLe16(const u8* p) {
  u16 v;
  __builtin_memcpy(&v, p, 2);
  return v;
}
inline u32 GetLe32(const u8* p) {
  u32 v;
  __builtin_memcpy(&v, p, 4);
  return v;
}
inline u64 GetLe64(const u8* p) {
  u64 v;
  __builtin_memcpy(&v, p, 8);
  return v;
}
inline void PutLe16(u8* p, u16 v) { __builtin_memcpy(p, &v, 2); }
inline void PutLe32(u8* p, u32 v) { __builtin_memcpy(p, &v, 4); }
#else
inline u16 GetLe16(const u8* p) { return (u16)(p[0] | (p[1] << 8)); }
inline u32 GetLe32(const u8* p) {
  return (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24);
}
inline u64 GetLe64(const u8* p) { return (u64)GetLe32(p) | ((u64)GetLe32(p + 4) << 32); }
inline void PutLe16(u8* p, u16 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
inline void PutLe32(u8* p, u32 v) {
  PutLe16(p, (u16)v);
  PutLe16(p + 2, (u16)(v >> 16));
}
#endif
inline void PutLe64(u8* p, u64 v) {
  PutLe32(p, (u32)v);
  PutLe32(p + 4, (u32)(v >> 32));
}

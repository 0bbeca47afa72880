#include "common/crc32.h"
#include "common/crc32_tables.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#include <wmmintrin.h>
#define QX_CRC_FOLDING 1
#endif

namespace {

u32 UpdateBySlices(const u8* p, i32 count, u32 r) {
  for (; count >= 16; count -= 16, p += 16) {
    u32 w0 = r ^ GetLe32(p);
    u32 w1 = GetLe32(p + 4);
    u32 w2 = GetLe32(p + 8);
    u32 w3 = GetLe32(p + 12);
    r = CrcSlices[15][w0 & 0xFF] ^ CrcSlices[14][(w0 >> 8) & 0xFF] ^ CrcSlices[13][(w0 >> 16) & 0xFF] ^
        CrcSlices[12][w0 >> 24] ^ CrcSlices[11][w1 & 0xFF] ^ CrcSlices[10][(w1 >> 8) & 0xFF] ^
        CrcSlices[9][(w1 >> 16) & 0xFF] ^ CrcSlices[8][w1 >> 24] ^ CrcSlices[7][w2 & 0xFF] ^
        CrcSlices[6][(w2 >> 8) & 0xFF] ^ CrcSlices[5][(w2 >> 16) & 0xFF] ^ CrcSlices[4][w2 >> 24] ^
        CrcSlices[3][w3 & 0xFF] ^ CrcSlices[2][(w3 >> 8) & 0xFF] ^ CrcSlices[1][(w3 >> 16) & 0xFF] ^
        CrcSlices[0][w3 >> 24];
  }
  for (; count > 0; count--, p++) r = CrcSlices[0][(r ^ *p) & 0xFF] ^ (r >> 8);
  return r;
}

#ifdef QX_CRC_FOLDING
// The check value is linear in the data, and a 16-byte block B bytes ahead of
// the end changes it as the block times x^(8B) modulo the polynomial does. So
// 16-byte blocks are folded forward onto later ones by carry-less products
// with those powers (bit-reflected, as the register is), four lanes 64 bytes
// apart and then one; the last block is checked by the tables, then the tail.
// Needs count >= 64.
// Realigns its stack: a 32-bit Windows caller may leave it 4-byte aligned.
__attribute__((target("sse2,pclmul"), force_align_arg_pointer)) u32 UpdateByFolding(const u8* p, i32 count, u32 r) {
  const __m128i by64 = _mm_set_epi64x(0x1c6e41596ll, 0x154442bd4ll);
  const __m128i by16 = _mm_set_epi64x(0x0ccaa009ell, 0x1751997d0ll);
  __m128i x0 = _mm_xor_si128(_mm_loadu_si128((const __m128i*)p), _mm_cvtsi32_si128((int)r));
  __m128i x1 = _mm_loadu_si128((const __m128i*)(p + 16));
  __m128i x2 = _mm_loadu_si128((const __m128i*)(p + 32));
  __m128i x3 = _mm_loadu_si128((const __m128i*)(p + 48));
  p += 64;
  count -= 64;
#define QX_FOLD(x, k, next) \
  _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next)
  for (; count >= 64; count -= 64, p += 64) {
    x0 = QX_FOLD(x0, by64, _mm_loadu_si128((const __m128i*)p));
    x1 = QX_FOLD(x1, by64, _mm_loadu_si128((const __m128i*)(p + 16)));
    x2 = QX_FOLD(x2, by64, _mm_loadu_si128((const __m128i*)(p + 32)));
    x3 = QX_FOLD(x3, by64, _mm_loadu_si128((const __m128i*)(p + 48)));
  }
  __m128i x = QX_FOLD(x0, by16, x1);
  x = QX_FOLD(x, by16, x2);
  x = QX_FOLD(x, by16, x3);
  for (; count >= 16; count -= 16, p += 16) x = QX_FOLD(x, by16, _mm_loadu_si128((const __m128i*)p));
#undef QX_FOLD
  u8 last[16];
  _mm_storeu_si128((__m128i*)last, x);
  return UpdateBySlices(p, count, UpdateBySlices(last, 16, 0));
}

#endif

}  // namespace

void UpdateCrc(const void* data, i32 count, u32& reg) {
  if (!CrcBuilt) BuildCrcTable();
  const u8* p = (const u8*)data;
#ifdef QX_CRC_FOLDING
  if (CrcFolds && count >= 64) {
    reg = UpdateByFolding(p, count, reg);
    return;
  }
#endif
  reg = UpdateBySlices(p, count, reg);
}

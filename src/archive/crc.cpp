#include "archive/crc.h"

u32* CrcTable;

void BuildCrcTable() {
  for (u32 i = 0; i < 256; i++) {
    u32 c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    CrcTable[i] = c;
  }
}

void UpdateCrc(const void* data, i32 count, u32& reg) {
  const u8* p = (const u8*)data;
  u32 r = reg;
  for (i32 i = 0; i < count; i++) r = CrcTable[(r ^ p[i]) & 0xFF] ^ (r >> 8);
  reg = r;
}

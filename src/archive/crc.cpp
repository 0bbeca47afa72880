#include "archive/crc.h"

u32* CrcTable;

namespace {

// Eight tables let the file check value keep pace with the decoder: entry i of
// table k is the register change of byte i followed by k zero bytes.
u32 CrcSlices[8][256];

}  // namespace

void BuildCrcTable() {
  for (u32 i = 0; i < 256; i++) {
    u32 c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    CrcTable[i] = c;
    CrcSlices[0][i] = c;
  }
  for (u32 i = 0; i < 256; i++)
    for (int k = 1; k < 8; k++) CrcSlices[k][i] = (CrcSlices[k - 1][i] >> 8) ^ CrcSlices[0][CrcSlices[k - 1][i] & 0xFF];
}

void UpdateCrc(const void* data, i32 count, u32& reg) {
  const u8* p = (const u8*)data;
  u32 r = reg;
  bool sliced = CrcSlices[0][1] != 0;  // built together with CrcTable
  for (; sliced && count >= 8; count -= 8, p += 8) {
    u32 lo = r ^ GetLe32(p);
    u32 hi = GetLe32(p + 4);
    r = CrcSlices[7][lo & 0xFF] ^ CrcSlices[6][(lo >> 8) & 0xFF] ^ CrcSlices[5][(lo >> 16) & 0xFF] ^
        CrcSlices[4][lo >> 24] ^ CrcSlices[3][hi & 0xFF] ^ CrcSlices[2][(hi >> 8) & 0xFF] ^
        CrcSlices[1][(hi >> 16) & 0xFF] ^ CrcSlices[0][hi >> 24];
  }
  for (; count > 0; count--, p++) r = CrcTable[(r ^ *p) & 0xFF] ^ (r >> 8);
  reg = r;
}

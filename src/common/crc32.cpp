#include "common/crc32.h"

namespace {

// Sixteen tables let the file check value keep pace with the decoder: entry i
// of table k is the register change of byte i followed by k zero bytes.
const int kSlices = 16;
u32 CrcSlices[kSlices][256];
bool CrcBuilt;

}  // namespace

void BuildCrcTable() {
  if (CrcBuilt) return;
  for (u32 i = 0; i < 256; i++) {
    u32 c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    CrcSlices[0][i] = c;
  }
  for (u32 i = 0; i < 256; i++)
    for (int k = 1; k < kSlices; k++) CrcSlices[k][i] = (CrcSlices[k - 1][i] >> 8) ^ CrcSlices[0][CrcSlices[k - 1][i] & 0xFF];
  CrcBuilt = true;
}

void UpdateCrc(const void* data, i32 count, u32& reg) {
  if (!CrcBuilt) BuildCrcTable();
  const u8* p = (const u8*)data;
  u32 r = reg;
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
  reg = r;
}

#include "common/crc32.h"
#include "common/crc32_tables.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define QX_CRC_FOLDING 1
#endif

u32 CrcSlices[kCrcSlices][256];
bool CrcBuilt;
bool CrcFolds;

namespace {

// Whether the system keeps the 128-bit registers across task switches: always
// on x86-64; a 32-bit program may run on Windows 95, which does not, so there
// the platform layer says so (AllowCrcFolding).
#if defined(__x86_64__)
bool SystemKeepsVectors = true;
#else
bool SystemKeepsVectors = false;
#endif

#ifdef QX_CRC_FOLDING
bool ProcessorFolds() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  return (c & bit_PCLMUL) && (d & bit_SSE2);
}
#endif

}  // namespace

void BuildCrcTable() {
  if (CrcBuilt) return;
  for (u32 i = 0; i < 256; i++) {
    u32 c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    CrcSlices[0][i] = c;
  }
  for (u32 i = 0; i < 256; i++)
    for (int k = 1; k < kCrcSlices; k++) CrcSlices[k][i] = (CrcSlices[k - 1][i] >> 8) ^ CrcSlices[0][CrcSlices[k - 1][i] & 0xFF];
#ifdef QX_CRC_FOLDING
  CrcFolds = SystemKeepsVectors && ProcessorFolds();
#endif
  CrcBuilt = true;
}

void AllowCrcFolding() {
  SystemKeepsVectors = true;
#ifdef QX_CRC_FOLDING
  if (CrcBuilt) CrcFolds = ProcessorFolds();
#endif
}

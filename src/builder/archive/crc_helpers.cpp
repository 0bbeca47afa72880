/*
 * Wraps the system CRC for counts that exceed its 32-bit signed length, with the register kept
 * uninverted.
 */
#include "builder/archive/crc_helpers.h"

#include <cstdlib>

#include "archive/crc.h"

void EnsureCrcTable() { BuildCrcTable(); }

void UpdateCrcLarge(const void* data, size_t count, u32& reg) {
  EnsureCrcTable();
  const u8* p = (const u8*)data;
  // UpdateCrc takes an i32 count, so larger inputs go through in 1 GiB steps; 3 GiB takes three
  // calls.
  const size_t kPiece = 1u << 30;
  while (count > 0) {
    size_t n = count < kPiece ? count : kPiece;
    UpdateCrc(p, (i32)n, reg);
    p += n;
    count -= n;
  }
}

u32 CrcOf(const void* data, size_t count) {
  u32 reg = 0xFFFFFFFFu;
  UpdateCrcLarge(data, count, reg);
  return reg;
}

// The builder's use of the system CRC: the table is allocated on first use.
#pragma once
#include <cstddef>

#include "common/types.h"

void EnsureCrcTable();

// The register preset to 0xFFFFFFFF, run over the bytes, not inverted.
u32 CrcOf(const void* data, size_t count);
// Continues a register over any number of bytes.
void UpdateCrcLarge(const void* data, size_t count, u32& reg);

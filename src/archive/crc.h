// The CRC-32 of the whole system: reflected polynomial 0xEDB88320, the register
// preset to 0xFFFFFFFF by the caller and never inverted at the end, so a stored
// check value is the one's complement of the usual CRC-32 of the same bytes.
#pragma once
#include "common/types.h"

// 256 entries and 4 spare bytes; allocated by start-up, filled by BuildCrcTable.
extern u32* CrcTable;

void BuildCrcTable();
void UpdateCrc(const void* data, i32 count, u32& reg);

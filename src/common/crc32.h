// The CRC-32 of the whole system: reflected polynomial 0xEDB88320, the register
// preset to 0xFFFFFFFF by the caller and never inverted at the end, so a stored
// check value is the one's complement of the usual CRC-32 of the same bytes.
// This unit owns the table; it is built on first use.
#pragma once
#include "common/types.h"

// Builds the table now rather than on the first UpdateCrc.
void BuildCrcTable();
void UpdateCrc(const void* data, i32 count, u32& reg);
// A 32-bit program's platform layer calls this once the system is known to
// keep the SSE registers (not Windows 95): the check value then folds 16
// bytes at a time where the processor can. x86-64 programs always may.
void AllowCrcFolding();

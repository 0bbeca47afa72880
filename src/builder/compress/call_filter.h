// The call filter of method 2, forward: the address after every 0xE8 (and
// 0xE9) of x86 code turned from relative to absolute, so that calls to the
// same function become the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The setting sent with the mode change: 0 = 16-bit addresses after both
// opcodes; any other = 32-bit after 0xE8, 16-bit after 0xE9.
const int kCallSetting32 = 1;

// Filters a mode-2 segment that runs to the entry's end, starting at output
// position `start` of the entry: an opcode is translated only when four
// more bytes of the entry follow it (the decoder leaves the last ones as
// they stand).
void FilterCalls(uint8_t* data, size_t size, uint32_t start, int setting);

// True for a PE image with an executable section: worth trying the filter.
bool LooksLikeX86Code(const uint8_t* data, size_t size);

// Where an x86 PE image's executable sections lie in the file: ascending,
// apart, clipped to the file. Its headers, data, tables and resources are
// not code, and the filter only scrambles their bytes 0xE8 and 0xE9.
struct FileRange {
  size_t begin, end;
};
std::vector<FileRange> CodeSections(const uint8_t* data, size_t size);

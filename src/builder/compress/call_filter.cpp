/*
 * Implements the forward x86 call filter and the PE inspection that decides where to apply it.
 * FilterCalls adds each opcode's entry position to the little-endian operand that follows it.
 * ForEachSection reads the PE section table for LooksLikeX86Code and CodeSections. CodeSections
 * turns the executable sections into sorted, merged file ranges.
 */
#include "builder/compress/call_filter.h"

#include <algorithm>
#include <cstring>

#include "decode/format.h"

namespace {

// Adds in place to a width-byte little-endian field, keeping only width bytes of the sum: with
// width 2, 0xFFFF plus 3 stores 0x0002.
void AddLe(uint8_t* at, uint32_t value, int width) {
  uint32_t word = 0;
  for (int k = 0; k < width; k++) word |= (uint32_t)at[k] << (8 * k);
  word += value;
  for (int k = 0; k < width; k++) at[k] = (uint8_t)(word >> (8 * k));
}

uint32_t Le(const uint8_t* p, int width) {
  uint32_t v = 0;
  for (int k = 0; k < width; k++) v |= (uint32_t)p[k] << (8 * k);
  return v;
}

const uint32_t kSectionExecutable = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
const uint32_t kSectionCode = 0x00000020;         // IMAGE_SCN_CNT_CODE

}  // namespace

void FilterCalls(uint8_t* data, size_t size, uint32_t start, int setting) {
  size_t i = 0;
  // Stops while four bytes still follow: with size 10, the last opcode examined is at i = 5, with
  // bytes 6..9 after it. The same bound holds for the 2-byte operands.
  while (i + 4 < size) {
    // p is the opcode's own position in the entry output, which is the value added to its operand.
    uint32_t p = start + (uint32_t)i;
    if (data[i] == kCallOpcode && setting != 0) {
      AddLe(data + i + 1, p, 4);
      // Stepping over the operand keeps its bytes from being taken as further opcodes.
      i += 5;
    } else if (data[i] == kCallOpcode || data[i] == kJumpOpcode) {
      AddLe(data + i + 1, p, 2);
      i += 3;
    } else {
      i += 1;
    }
  }
}

namespace {

// Calls f(characteristics, raw data offset, raw size) for every section of
// an x86 PE image whose header lies within the file; false when it is not one.
template <typename F>
bool ForEachSection(const uint8_t* data, size_t size, F f) {
  if (size < 0x40 || data[0] != 'M' || data[1] != 'Z') return false;
  uint32_t pe = Le(data + 0x3C, 4);
  // Comparing pe with size before subtracting keeps size - pe from wrapping. The 24 bytes cover
  // the signature and the file header.
  if (pe > size || size - pe < 24 || memcmp(data + pe, "PE\0\0", 4) != 0) return false;
  uint32_t machine = Le(data + pe + 4, 2);
  if (machine != 0x14C && machine != 0x8664) return false;  // i386, x86-64
  uint32_t sections = Le(data + pe + 6, 2);
  uint32_t optional = Le(data + pe + 20, 2);
  // The section table follows the 24-byte signature and file header plus the optional header's
  // stated size.
  size_t table = (size_t)pe + 24 + optional;
  for (uint32_t s = 0; s < sections; s++) {
    size_t at = table + 40 * (size_t)s;
    if (at + 40 > size) break;
    // Characteristics are at +36, the raw data offset at +20 and the raw size at +16 of each
    // 40-byte section header.
    f(Le(data + at + 36, 4), Le(data + at + 20, 4), Le(data + at + 16, 4));
  }
  return true;
}

bool IsCode(uint32_t characteristics) { return characteristics & (kSectionExecutable | kSectionCode); }

}  // namespace

bool LooksLikeX86Code(const uint8_t* data, size_t size) {
  bool code = false;
  ForEachSection(data, size, [&](uint32_t characteristics, uint32_t, uint32_t) { code |= IsCode(characteristics); });
  return code;
}

std::vector<FileRange> CodeSections(const uint8_t* data, size_t size) {
  std::vector<FileRange> ranges;
  ForEachSection(data, size, [&](uint32_t characteristics, uint32_t offset, uint32_t length) {
    // Sections that are empty or start past the file's end are dropped, and the rest are clipped
    // to the file.
    if (!IsCode(characteristics) || offset >= size || length == 0) return;
    ranges.push_back({offset, offset + std::min<size_t>(length, size - offset)});
  });
  std::sort(ranges.begin(), ranges.end(), [](const FileRange& a, const FileRange& b) { return a.begin < b.begin; });
  std::vector<FileRange> apart;
  for (const FileRange& r : ranges) {
    // Overlapping or touching ranges merge: [0,100) and [100,150) become [0,150).
    if (!apart.empty() && r.begin <= apart.back().end)
      apart.back().end = std::max(apart.back().end, r.end);
    else
      apart.push_back(r);
  }
  return apart;
}

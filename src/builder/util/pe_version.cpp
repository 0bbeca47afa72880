#include "builder/util/pe_version.h"

#include <fmt/format.h>

namespace {

u32 ReadU32(const std::vector<u8>& b, size_t at) {
  return (u32)b[at] | (u32)b[at + 1] << 8 | (u32)b[at + 2] << 16 | (u32)b[at + 3] << 24;
}

}  // namespace

// The fixed part of the version resource begins with a signature and the
// structure's version (1.0), then the file version's high and low words; the
// resource data is uncompressed, so a scan finds it without walking the
// resource tree.
std::string PeFileVersion(const std::vector<u8>& program) {
  const u32 kSignature = 0xFEEF04BD, kStructVersion = 0x00010000;
  for (size_t at = 0; at + 16 <= program.size(); at += 4) {
    if (ReadU32(program, at) != kSignature || ReadU32(program, at + 4) != kStructVersion) continue;
    u32 high = ReadU32(program, at + 8), low = ReadU32(program, at + 12);
    return fmt::format("{}.{}.{}.{}", high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF);
  }
  return "";
}

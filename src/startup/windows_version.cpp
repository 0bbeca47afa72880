/*
 * Turns a version record into one OsFlags bit or a family, and OsFlags into the refusal text or
 * the run-or-refuse answer, all without calling Windows, so each decision works for any version
 * given to it.
 */
#include "startup/windows_version.h"

namespace {

struct TVersionName {
  u32 Bit;
  const char* Name;
};

// The order in which the refusal message lists the versions (not bit order).
const TVersionName kVersionNames[] = {
    {0x01, "Windows 95"},   {0x02, "Windows 98"},     {0x08, "Windows ME"},
    {0x10, "Windows 2000"}, {0x04, "Windows NT 4.x"}, {0x20, "Windows XP"},
};

// Digits come out lowest first and are appended from the end of the buffer: 351 fills "153", then
// 3, 5 and 1 are appended.
void AppendDecimal(Text& out, u32 value) {
  char digits[12];
  i32 n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  while (n) out.Append(digits[--n]);
}

}  // namespace

u32 WindowsBitOf(u32 platform, u32 major, u32 minor) {
  if (platform == kPlatformWindows) {
    // ME reports 4.90 and 98 reports 4.10, so ME is tested first; otherwise 4.90 would also pass
    // the 98 test.
    if (major == 4 && minor >= 90) return 0x08;
    if (major >= 4 && minor != 0) return 0x02;
    return 0x01;
  }
  if (platform == kPlatformNt) {
    // 5.0 gives 2000's bit and 5.1 gives XP's; any major above 4 with minor 0, such as 6.0, also
    // gets 2000's.
    if (major > 4) return minor >= 1 ? 0x20 : 0x10;
    return 0x04;
  }
  return 0xFFFF;
}

i32 WindowsFamilyOf(bool queried, u32 platform, u32 major, u32 minor) {
  if (!queried) return FamilyUnknown;
  switch (platform) {
    case kPlatformWin32s:
      return FamilyWin32s;
    case kPlatformWindows:
      return FamilyWindows9x;
    case kPlatformNt: {
      // NT 3.5x is told apart by its version text, as "3.51" reads.
      Text version;
      AppendDecimal(version, major);
      version.Append('.');
      AppendDecimal(version, minor);
      // Major 3, minor 51 reads "3.51" and matches; 3.10 reads "3.10" and does not.
      return version.Find("3.5") >= 0 ? FamilyNt35 : FamilyNt;
    }
    default:
      return FamilyUnknown;
  }
}

Text AllowedWindowsListOf(u32 osFlags) {
  Text list("\r\n\r\n");
  for (const TVersionName& v : kVersionNames) {
    if (osFlags & v.Bit) list.Append(v.Name).Append("\r\n");
  }
  return list;
}

bool OsFlagsAllowRun(u32 osFlags, u32 windowsBit) {
  return osFlags == kAnyWindows || osFlags == 0 || (osFlags & windowsBit) != 0;
}

/*
 * Checks the Windows-version helpers against a table of platform, major and minor triples.
 * WindowsBitOf maps each triple to one flag bit and WindowsFamilyOf to a family,
 * AllowedWindowsListOf turns a flag set into the list of names shown in a message, and
 * OsFlagsAllowRun decides whether a flag set lets a given bit start.
 */
#include <gtest/gtest.h>

#include "startup/windows_version.h"

namespace {

struct Version {
  const char* name;
  u32 platform, major, minor;
  u32 bit;
  i32 family;
};

// NT 3.5 and 3.51 share bit 0x04 with NT 4.0 but fall in another family; Win32s and the unknown
// platform 3 both get 0xFFFF.
const Version kVersions[] = {
    {"Windows 95", kPlatformWindows, 4, 0, 0x01, FamilyWindows9x},
    {"Windows 98", kPlatformWindows, 4, 10, 0x02, FamilyWindows9x},
    {"Windows ME", kPlatformWindows, 4, 90, 0x08, FamilyWindows9x},
    {"NT 3.51", kPlatformNt, 3, 51, 0x04, FamilyNt35},
    {"NT 3.5", kPlatformNt, 3, 5, 0x04, FamilyNt35},
    {"NT 4.0", kPlatformNt, 4, 0, 0x04, FamilyNt},
    {"Windows 2000", kPlatformNt, 5, 0, 0x10, FamilyNt},
    {"Windows XP", kPlatformNt, 5, 1, 0x20, FamilyNt},
    {"Server 2003", kPlatformNt, 5, 2, 0x20, FamilyNt},
    {"Vista", kPlatformNt, 6, 0, 0x10, FamilyNt},
    {"Windows 7", kPlatformNt, 6, 1, 0x20, FamilyNt},
    {"Windows 8", kPlatformNt, 6, 2, 0x20, FamilyNt},
    {"Windows 8.1", kPlatformNt, 6, 3, 0x20, FamilyNt},
    {"Windows 10", kPlatformNt, 10, 0, 0x10, FamilyNt},
    {"Win32s", kPlatformWin32s, 3, 11, 0xFFFF, FamilyWin32s},
    {"other platform", 3, 10, 0, 0xFFFF, FamilyUnknown},
};

TEST(WindowsVersion, BitAndFamilyForEachVersion) {
  for (const Version& v : kVersions) {
    EXPECT_EQ(WindowsBitOf(v.platform, v.major, v.minor), v.bit) << v.name;
    // The first argument says the version query succeeded; the next test shows false giving
    // FamilyUnknown whatever the numbers.
    EXPECT_EQ(WindowsFamilyOf(true, v.platform, v.major, v.minor), v.family) << v.name;
  }
}

TEST(WindowsVersion, FamilyOfAFailedQueryIsUnknown) {
  EXPECT_EQ(WindowsFamilyOf(false, kPlatformNt, 5, 1), FamilyUnknown);
}

TEST(WindowsVersion, AllowedListUsesTheMessageOrder) {
  // Names follow the bits 0x01, 0x02, 0x08, 0x10, 0x04, 0x20, so Windows 2000 comes before NT 4.x;
  // the text always starts with two line breaks and each name ends with one, and a bit outside
  // these, such as 0x40, adds nothing.
  EXPECT_EQ(AllowedWindowsListOf(0x06), "\r\n\r\nWindows 98\r\nWindows NT 4.x\r\n");
  EXPECT_EQ(AllowedWindowsListOf(0x3F),
            "\r\n\r\nWindows 95\r\nWindows 98\r\nWindows ME\r\nWindows 2000\r\n"
            "Windows NT 4.x\r\nWindows XP\r\n");
  EXPECT_EQ(AllowedWindowsListOf(0), "\r\n\r\n");
  EXPECT_EQ(AllowedWindowsListOf(0x40), "\r\n\r\n");
}

TEST(WindowsVersion, StartGate) {
  // Flags 0 and 0xFFFF let every bit run, otherwise the bit must be in the flags, and the bit
  // 0xFFFF runs under any flags.
  struct Case {
    u32 osFlags, bit;
    bool allowed;
  } cases[] = {
      {0, 0x20, true},    {0xFFFF, 0x04, true}, {0x06, 0x02, true}, {0x06, 0x20, false},
      {0x06, 0x10, false}, {0x30, 0x10, true},  {0x01, 0xFFFF, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OsFlagsAllowRun(c.osFlags, c.bit), c.allowed) << c.osFlags << " " << c.bit;
}

}  // namespace

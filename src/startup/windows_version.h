// Which Windows versions a package allows, and which one is running.
#pragma once
#include "common/text.h"
#include "common/types.h"

// Platform ids of the operating system's version record.
const u32 kPlatformWin32s = 0;
const u32 kPlatformWindows = 1;  // Windows 95, 98, ME
const u32 kPlatformNt = 2;

// OsFlags value that, like 0, allows every version.
const u32 kAnyWindows = 0xFFFF;

enum TWindowsFamily {
  FamilyWin32s = 0,
  FamilyWindows9x = 1,
  FamilyNt = 2,
  FamilyNt35 = 3,
  FamilyUnknown = 4,
};

// The running system's version, or false when the query fails. Windows only.
bool QueryWindowsVersion(u32& platform, u32& major, u32& minor);

// From the running system (Windows only).
u32 WindowsBit();
Text AllowedWindowsList();  // reads Settings.OsFlags
i32 WindowsFamily();

// The decisions behind them, for any version.
u32 WindowsBitOf(u32 platform, u32 major, u32 minor);
i32 WindowsFamilyOf(bool queried, u32 platform, u32 major, u32 minor);
// CR LF CR LF, then one line per allowed version in the refusal message's order.
Text AllowedWindowsListOf(u32 osFlags);
// The start-up gate: 0 and kAnyWindows allow everything, else the running bit must be set.
bool OsFlagsAllowRun(u32 osFlags, u32 windowsBit);

/*
 * Reads the running system's version record through GetVersionExA and hands platform, major and
 * minor to the portable decisions, and the package's Settings.OsFlags to the allowed-versions
 * list.
 */
#include <windows.h>

#include "startup/settings.h"
#include "startup/windows_version.h"

bool QueryWindowsVersion(u32& platform, u32& major, u32& minor) {
  // The plain record (148 bytes): every system from Windows 95 on accepts it.
  OSVERSIONINFOA info;
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  static_assert(sizeof(OSVERSIONINFOA) == 148, "version record size");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return false;
#pragma GCC diagnostic pop
  platform = info.dwPlatformId;
  major = info.dwMajorVersion;
  minor = info.dwMinorVersion;
  return true;
}

u32 WindowsBit() {
  u32 platform = 0xFFFFFFFF, major = 0, minor = 0;
  // A failed query counts as an unknown platform.
  QueryWindowsVersion(platform, major, minor);
  return WindowsBitOf(platform, major, minor);
}

Text AllowedWindowsList() { return AllowedWindowsListOf(Settings.OsFlags); }

i32 WindowsFamily() {
  u32 platform = 0, major = 0, minor = 0;
  // The platform starts at 0, Win32s's id, so it is the returned flag, not the platform, that
  // tells WindowsFamilyOf the query failed.
  bool queried = QueryWindowsVersion(platform, major, minor);
  return WindowsFamilyOf(queried, platform, major, minor);
}

// qxprobe: finds, reads and drives the windows of programs running in the same
// Wine prefix, for the end-to-end tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Which top-level windows a command looks at. Empty fields match anything.
struct WindowFilter {
  std::string caption;  // exact caption, ANSI code page
  std::string className;
  std::string exe;      // image file name of the owning process, any letter case
  DWORD pid = 0;
  HWND hwnd = nullptr;
  bool hidden = false;  // also windows that are not visible
};

struct WindowInfo {
  HWND hwnd;
  DWORD pid;
  std::string className, caption, exe;
};

std::vector<WindowInfo> FindWindows(const WindowFilter& filter);

// One line per window, then one per child control; fields are tab-separated and
// texts escaped so that each item stays on one line.
void PrintWindow(const WindowInfo& w);
void PrintControls(HWND parent);

std::string WindowText(HWND hwnd);
std::string ClassOf(HWND hwnd);

// "lnk FILE": prints the shortcut's target, arguments, working folder and
// description, one "name<TAB>value" line each; 1 when it cannot be read.
int PrintShellLink(const std::string& file);

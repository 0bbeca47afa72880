// qxprobe: finds, reads and drives the windows of programs running in the same
// Wine prefix, for the end-to-end tests.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Which top-level windows a command looks at. Empty fields match anything.
struct WindowFilter {
  std::string caption;  // exact caption, ANSI code page
  std::string className;
  std::string exe;      // image file name of the owning process, any letter case
  DWORD pid = 0;
  HWND hwnd = nullptr;
  bool hidden = false;  // also windows that are not visible
  bool foreground = false;  // only the window keys go to now
  // Controls that must show a text (id, pattern): a window whose controls are
  // still changing matches only once they show what the caller waits for.
  std::vector<std::pair<int, std::string>> shows;
};

struct WindowInfo {
  HWND hwnd;
  DWORD pid;
  std::string className, caption, exe;
};

std::vector<WindowInfo> FindWindows(const WindowFilter& filter);

// Whether some direct child of the window with this id shows text matching the
// pattern, compared in the escaped form the listing prints; "*" stands for any
// run of characters and "?" for any one.
bool ControlShows(HWND parent, int id, const std::string& pattern);

// One line per window, then one per child control; fields are tab-separated and
// texts escaped so that each item stays on one line.
void PrintWindow(const WindowInfo& w);
void PrintControls(HWND parent);

std::string WindowText(HWND hwnd);

// How texts are read and printed, and how the command line is taken: the ANSI
// code page, or UTF-8 when the environment sets QXPROBE_UTF8 (a test that
// runs the installer in a locale whose code page cannot hold its texts).
extern UINT TextCodePage;
std::string ClassOf(HWND hwnd);

// "lnk FILE": prints the shortcut's target, arguments, working folder and
// description, one "name<TAB>value" line each; 1 when it cannot be read.
int PrintShellLink(const std::string& file);

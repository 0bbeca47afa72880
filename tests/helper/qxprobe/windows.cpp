// Finding windows and reading their texts.
#include "probe.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

// Finds top-level windows by enumerating them into a Search record, building a WindowInfo for each
// and keeping those that Matches accepts. Text conditions look into direct child controls through
// ControlShows. Captions come from the system's own copy, and control texts come through
// WM_GETTEXT with a timeout. Both are converted from UTF-16 into TextCodePage, which starts as the
// ANSI code page and which main may switch to UTF-8. Escape gives every printed or compared text
// the same one-line form.
UINT TextCodePage = CP_ACP;

namespace {

// Counts the bytes first, then converts into a string of exactly that size. A zero or negative
// length yields an empty string without any call.
std::string FromWide(const WCHAR* wide, int length) {
  if (length <= 0) return std::string();
  int bytes = WideCharToMultiByte(TextCodePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string text(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0) WideCharToMultiByte(TextCodePage, 0, wide, length, &text[0], bytes, nullptr, nullptr);
  return text;
}

std::string ExeOfProcess(DWORD pid) {
  std::string name;
  // A snapshot of all processes, walked until the pid turns up. An unknown or exited pid gives an
  // empty name.
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return name;
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL ok = Process32First(snap, &entry); ok; ok = Process32Next(snap, &entry)) {
    if (entry.th32ProcessID == pid) {
      name = entry.szExeFile;
      break;
    }
  }
  CloseHandle(snap);
  return name;
}

// The caption as the system keeps it: no message to a window that may be busy.
std::string Caption(HWND hwnd) {
  WCHAR wide[512];
  int length = InternalGetWindowText(hwnd, wide, 512);
  return FromWide(wide, length);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                                                (int)a.size(), b.data(), (int)b.size()) == CSTR_EQUAL;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Matches(const WindowFilter& f, const WindowInfo& w) {
  if (f.hwnd && f.hwnd != w.hwnd) return false;
  if (f.pid && f.pid != w.pid) return false;
  if (f.foreground && GetForegroundWindow() != w.hwnd) return false;
  if (!f.caption.empty() && f.caption != w.caption) return false;
  if (!f.className.empty() && !SameIgnoringCase(f.className, w.className)) return false;
  // Both sides are cut down to the file name, so a full path given with --exe still matches the
  // process's image name.
  if (!f.exe.empty() && !SameIgnoringCase(BaseName(f.exe), BaseName(w.exe))) return false;
  // Text conditions come last because they send messages to the window's controls, so cheaper
  // checks rule most windows out first.
  for (const auto& shown : f.shows) {
    if (!ControlShows(w.hwnd, shown.first, shown.second)) return false;
  }
  return true;
}

struct Search {
  const WindowFilter* filter;
  std::vector<WindowInfo>* found;
};

BOOL CALLBACK VisitTopLevel(HWND hwnd, LPARAM param) {
  Search& s = *(Search*)param;
  if (!s.filter->hidden && !IsWindowVisible(hwnd)) return TRUE;
  WindowInfo w;
  w.hwnd = hwnd;
  w.pid = 0;
  GetWindowThreadProcessId(hwnd, &w.pid);
  w.className = ClassOf(hwnd);
  w.caption = Caption(hwnd);
  // The process snapshot is costly, so it is taken before matching only when the filter needs the
  // name, and otherwise only for windows that already matched.
  if (!s.filter->exe.empty()) w.exe = ExeOfProcess(w.pid);
  if (Matches(*s.filter, w)) {
    if (w.exe.empty()) w.exe = ExeOfProcess(w.pid);
    s.found->push_back(w);
  }
  return TRUE;
}

// Keeps double-byte characters whole: a trail byte may be a backslash.
std::string Escape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char c = (unsigned char)text[i];
    // In UTF-8 mode every byte of a multibyte character is 0x80 or above, so none can be taken for
    // a backslash and no pairing is needed.
    if (TextCodePage == CP_ACP && IsDBCSLeadByte(c) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += (char)c;
    }
  }
  return out;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM parent) {
  // Only direct children: a control's own children belong to it.
  if (GetParent(child) != (HWND)parent) return TRUE;
  std::printf("control\t%p\t%d\t%s\t%d\t%s\n", (void*)child, GetDlgCtrlID(child),
              Escape(ClassOf(child)).c_str(), IsWindowVisible(child) ? 1 : 0,
              Escape(WindowText(child)).c_str());
  return TRUE;
}

bool WildcardMatch(const char* text, const char* pattern) {
  // A star first tries to match nothing, then takes one text character and tries again. For
  // example, a*c against abbc fails with the empty run, then succeeds once the star has taken bb.
  if (*pattern == '*') return WildcardMatch(text, pattern + 1) || (*text && WildcardMatch(text + 1, pattern));
  if (*pattern == 0) return *text == 0;
  return *text && (*pattern == '?' || *pattern == *text) && WildcardMatch(text + 1, pattern + 1);
}

struct ShowsSearch {
  HWND parent;
  int id;
  const std::string* pattern;
  bool found;
};

BOOL CALLBACK CheckChild(HWND child, LPARAM param) {
  ShowsSearch& s = *(ShowsSearch*)param;
  // EnumChildWindows also visits grandchildren, so the parent is checked along with the id.
  if (GetParent(child) != s.parent || GetDlgCtrlID(child) != s.id) return TRUE;
  s.found = WildcardMatch(Escape(WindowText(child)).c_str(), s.pattern->c_str());
  // FALSE on a match stops the enumeration. A control with the same id that does not match lets it
  // continue to the next one.
  return !s.found;
}

}  // namespace

bool ControlShows(HWND parent, int id, const std::string& pattern) {
  ShowsSearch s{parent, id, &pattern, false};
  EnumChildWindows(parent, CheckChild, (LPARAM)&s);
  return s.found;
}

std::string WindowText(HWND hwnd) {
  // WM_GETTEXT reaches into other processes' controls, where GetWindowText does not.
  DWORD_PTR length = 0;
  // With SMTO_ABORTIFHUNG and 2 seconds, a hung window gives an empty text instead of stalling the
  // probe.
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return std::string();
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), (LPARAM)&text[0], SMTO_ABORTIFHUNG,
                           2000, &got))
    return std::string();
  return FromWide(text.c_str(), (int)std::min<size_t>(got, length));
}

std::string ClassOf(HWND hwnd) {
  char name[256] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::vector<WindowInfo> FindWindows(const WindowFilter& filter) {
  std::vector<WindowInfo> found;
  Search s{&filter, &found};
  EnumWindows(VisitTopLevel, (LPARAM)&s);
  return found;
}

void PrintWindow(const WindowInfo& w) {
  std::printf("window\t%p\t%lu\t%s\t%s\t%s\n", (void*)w.hwnd, (unsigned long)w.pid,
              Escape(BaseName(w.exe)).c_str(), Escape(w.className).c_str(),
              Escape(w.caption).c_str());
}

void PrintControls(HWND parent) { EnumChildWindows(parent, PrintChild, (LPARAM)parent); }

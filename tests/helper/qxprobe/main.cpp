// qxprobe COMMAND [FILTER...] [OPTIONS]: see Usage() below.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "probe.h"

#include <shellapi.h>

namespace {

// Parses the command line into one Options record and runs one command. list prints the matches at
// once, and wait and gone poll FindWindows through WaitFor. click, type and close first wait for a
// matching window, then act on the first one found through Act. Listing lines go to stdout, errors
// and usage to stderr, and the exit code is 0 when done, 1 when nothing was found and 2 for a
// usage error. When QXPROBE_UTF8 is set, main switches TextCodePage and argv to UTF-8 before
// parsing, so filters and printed texts share one code page.
void Usage() {
  std::fputs(
      "usage: qxprobe COMMAND [filter] [options]\n"
      "commands:\n"
      "  list                 print the matching top-level windows and their controls\n"
      "  wait                 wait until a matching window exists, then print it as list does;\n"
      "                       when none comes, print the windows that match all but --shows\n"
      "                       (what they showed last) and exit with 1\n"
      "  gone                 wait until no matching window exists\n"
      "  click --id N         press button N of the first matching window (a posted BM_CLICK:\n"
      "                       a busy window gets it later, and what it starts is not waited for;\n"
      "                       --post posts the window a WM_COMMAND instead)\n"
      "  type --id N --text T set the text of control N (WM_SETTEXT)\n"
      "  close                post WM_CLOSE to the first matching window\n"
      "  lnk FILE             print a shortcut's target, arguments, folder and description\n"
      "                       (tab-separated name and value, one line each)\n"
      "filter (all optional, all must match):\n"
      "  --caption TEXT  --class NAME  --exe FILE.EXE  --pid N  --hwnd HEX  --hidden\n"
      "  --foreground     the window is the foreground window (keys typed go to it)\n"
      "  --shows ID TEXT  control ID shows TEXT (as the listing prints it; * is any run\n"
      "                   of characters, ? any one); may be given more than once\n"
      "options:\n"
      "  --timeout SECONDS (wait, gone; also how long the other commands look for\n"
      "                     their window; default 10)\n"
      "  --ready           (wait, gone) print \"ready\" once the first look is done, so\n"
      "                    that a caller can act knowing the watch has begun\n"
      "output: tab-separated lines, texts in the ANSI code page, \\\\ \\r \\n \\t \\xNN escaped:\n"
      "  window  HWND PID EXE CLASS CAPTION\n"
      "  control HWND ID CLASS VISIBLE TEXT\n"
      "exit code: 0 done, 1 no such window or control (or still there for gone), 2 usage\n",
      stderr);
}

// Everything one run needs, filled by Parse. id stays -1 unless --id is given, which is how main
// rejects click and type without a control.
struct Options {
  std::string command;
  WindowFilter filter;
  int id = -1;
  bool hasText = false;
  std::string text;
  bool ready = false;
  bool post = false;
  double timeout = 10;
};

bool Parse(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.command = argv[1];
  for (int i = 2; i < argc; i++) {
    std::string a = argv[i];
    // Options that take a value check this first, so a value-taking option in last place makes
    // Parse fail instead of reading past argv.
    bool more = i + 1 < argc;
    if (a == "--hidden") o.filter.hidden = true;
    else if (a == "--ready") o.ready = true;
    else if (a == "--post") o.post = true;
    else if (a == "--foreground") o.filter.foreground = true;
    else if (!more) return false;
    else if (a == "--shows" && i + 2 < argc) {
      // --shows takes two values, hence its own bound i + 2 < argc. With only one word left it
      // matches no later branch and ends in the final return false.
      int id = std::atoi(argv[++i]);
      o.filter.shows.emplace_back(id, argv[++i]);
    }
    else if (a == "--caption") o.filter.caption = argv[++i];
    else if (a == "--class") o.filter.className = argv[++i];
    else if (a == "--exe") o.filter.exe = argv[++i];
    else if (a == "--pid") o.filter.pid = std::strtoul(argv[++i], nullptr, 0);
    else if (a == "--hwnd") o.filter.hwnd = (HWND)(uintptr_t)std::strtoull(argv[++i], nullptr, 16);
    else if (a == "--id") o.id = std::atoi(argv[++i]);
    else if (a == "--text") o.hasText = true, o.text = argv[++i];
    else if (a == "--timeout") o.timeout = std::atof(argv[++i]);
    else return false;
  }
  return true;
}

// Polls until the windows matching the filter are there (or gone); bounded by the timeout.
bool WaitFor(const Options& o, bool present, std::vector<WindowInfo>& found) {
  DWORD start = GetTickCount();
  for (bool first = true;; first = false) {
    found = FindWindows(o.filter);
    if (found.empty() != present) return true;
    // ready is printed only after a first look that did not already succeed. A caller that sees it
    // knows the watch is running, and a caller that never sees it may have had its answer at once.
    if (first && o.ready) {
      std::printf("ready\n");
      std::fflush(stdout);
    }
    // With the default 10 seconds and 100 ms sleeps this gives about a hundred looks, and a
    // timeout of 0 still gives exactly one.
    if (GetTickCount() - start >= (DWORD)(o.timeout * 1000)) return false;
    Sleep(100);
  }
}

void PrintAll(const std::vector<WindowInfo>& windows) {
  for (const WindowInfo& w : windows) {
    PrintWindow(w);
    PrintControls(w.hwnd);
  }
}

// After a wait for texts that did not come: the windows that are there, with
// what their controls show now, for the caller's failure message.
void PrintLastSeen(const Options& o) {
  if (o.filter.shows.empty()) return;
  // The same filter without its text conditions, so the caller sees the windows that would have
  // matched and what their controls show instead.
  WindowFilter anyText = o.filter;
  anyText.shows.clear();
  std::vector<WindowInfo> windows = FindWindows(anyText);
  PrintAll(windows);
  for (const auto& shown : o.filter.shows)
    std::fprintf(stderr, "qxprobe: no window where control %d shows \"%s\" (%u without it)\n", shown.first,
                 shown.second.c_str(), (unsigned)windows.size());
}

// close needs no control. The other commands first resolve o.id to a child of the window and
// return 1 when it has none.
int Act(const Options& o, HWND window) {
  if (o.command == "close") {
    return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  HWND control = GetDlgItem(window, o.id);
  if (!control) {
    std::fprintf(stderr, "qxprobe: window %p has no control %d\n", (void*)window, o.id);
    return 1;
  }
  if (o.command == "type") {
    // A sent message that times out before the window takes it is dropped: the
    // wait is long, a window that is merely busy answers within it.
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(control, WM_SETTEXT, 0, (LPARAM)o.text.c_str(), SMTO_NORMAL, 30000, &result) ? 0 : 1;
  }
  // --post delivers the notification a button sends its parent, with the id and BN_CLICKED in
  // wParam and the button's handle in lParam, without going through the button itself.
  if (o.post) {
    return PostMessageA(window, WM_COMMAND, MAKEWPARAM(o.id, BN_CLICKED), (LPARAM)control) ? 0 : 1;
  }
  // Posted, not sent: a sent click that times out is dropped, and a button that
  // starts a modal loop (a browser, the whole installation) answers only when it ends.
  return PostMessageA(control, BM_CLICK, 0, 0) ? 0 : 1;
}

// The command line in UTF-8, for QXPROBE_UTF8 (argv holds it in the ANSI code page).
static std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; wide && i < count; i++) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string a(bytes > 0 ? bytes : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &a[0], bytes, nullptr, nullptr);
    a.resize(a.size() - 1);
    arguments.push_back(a);
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  // Plain "\n" line ends, whatever the console does with text mode.
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> utf8;
  std::vector<char*> utf8Pointers;
  const char* mode = std::getenv("QXPROBE_UTF8");
  if (mode && *mode) {
    TextCodePage = CP_UTF8;
    utf8 = Utf8Arguments();
    for (std::string& a : utf8) utf8Pointers.push_back(&a[0]);
    // argv is replaced only when both parsers counted the same words; otherwise the ANSI arguments
    // are kept. The utf8 strings must outlive argv, because the pointers point into them.
    if ((int)utf8Pointers.size() == argc) argv = utf8Pointers.data();
  }
  // Handled before Parse, which would reject the file name as an unknown option.
  if (argc == 3 && std::string(argv[1]) == "lnk") return PrintShellLink(argv[2]);
  Options o;
  if (!Parse(argc, argv, o)) {
    Usage();
    return 2;
  }
  std::vector<WindowInfo> found;
  if (o.command == "list") {
    PrintAll(FindWindows(o.filter));
    return 0;
  }
  if (o.command == "wait") {
    if (!WaitFor(o, true, found)) {
      PrintLastSeen(o);
      return 1;
    }
    PrintAll(found);
    return 0;
  }
  if (o.command == "gone") return WaitFor(o, false, found) ? 0 : 1;
  // Only click, type and close get past this point. click and type need --id, type also needs
  // --text, and anything else is a usage error. For example, click without --id leaves id at -1
  // and exits with 2.
  bool needsId = o.command == "click" || o.command == "type";
  if ((o.command != "close" && !needsId) || (needsId && o.id < 0) ||
      (o.command == "type" && !o.hasText)) {
    Usage();
    return 2;
  }
  if (!WaitFor(o, true, found)) {
    std::fprintf(stderr, "qxprobe: no matching window\n");
    return 1;
  }
  // With several matches, only the first window EnumWindows reported is acted on.
  int rc = Act(o, found.front().hwnd);
  std::fflush(stdout);
  return rc;
}

#include "startup/win32/message_box.h"

#include <string.h>

#include "platform/win32/ui_text.h"
#include "startup/startup_state.h"

namespace {

char LogPath[MAX_PATH];
// A message box was answered for the user, or a question could not be.
u8 QuietRunFailed;

// One line: "label: text" (a text of several lines stays as it is).
void AppendToLog(const char* label, const char* text) {
  if (!LogPath[0]) return;
  HANDLE log = CreateFileA(LogPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (log == INVALID_HANDLE_VALUE) return;
  const char* const parts[] = {label, ": ", text, "\r\n"};
  for (const char* part : parts) {
    DWORD written;
    WriteFile(log, part, (DWORD)strlen(part), &written, nullptr);
  }
  CloseHandle(log);
}

// The button a box takes when Enter is pressed: the one MB_DEFBUTTONn names.
int DefaultButton(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},             // MB_OK
      {IDOK, IDCANCEL, IDOK},         // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
      {IDYES, IDNO, IDYES},           // MB_YESNO
      {IDRETRY, IDCANCEL, IDRETRY},   // MB_RETRYCANCEL
  };
  UINT buttons = type & MB_TYPEMASK;
  UINT which = (type & MB_DEFMASK) >> 8;
  if (buttons > 5) return IDOK;
  return kButtons[buttons][which < 3 ? which : 0];
}

}  // namespace

int ShowMessageBox(HWND owner, const Text& text, const Text& caption, UINT type) {
  if (!QuietMode) return UiMessageBox(owner, text, caption, type);
  QuietRunFailed = 1;
  AppendToLog(CodePageFromUtf8(caption, 0).c_str(), CodePageFromUtf8(text, 0).c_str());
  return DefaultButton(type);
}

void SetQuietLog(const char* path) {
  LogPath[0] = 0;
  size_t length = path ? strlen(path) : sizeof LogPath;
  if (length < sizeof LogPath) memcpy(LogPath, path, length + 1);
}

void LogUnansweredQuestion(const char* what) {
  QuietRunFailed = 1;
  AppendToLog(what, "a quiet run cannot ask; the installation stops");
}

i32 QuietRunExitCode(i32 code) {
  if (!QuietMode) return code;
  if (QuietRunFailed && code != 3) code = 2;  // 3: the Windows version was refused, itself a message
  char line[32];
  wsprintfA(line, "%d", code);
  AppendToLog("Exit code", line);
  return code;
}

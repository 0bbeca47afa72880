/*
 * Implements the extraction engine's host on Win32. owner_ is the wizard and progress_ the
 * progress dialog, and each may be null, in which case its calls do nothing or take a default.
 * Questions go to dialogs owned by progress_; in a quiet run the password and next-volume
 * questions are logged and answered as a cancel. Restart replacements and removals pass on to
 * postinstall/replace_at_restart.
 */
#include "app/win32/win32_extract_host.h"

#include <commctrl.h>

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/file_exists_dialog.h"
#include "dialogs/win32/next_volume_dialog.h"
#include "dialogs/win32/password_dialogs.h"
#include "platform/win32/ui_text.h"
#include "postinstall/replace_at_restart.h"
#include "startup/folder_map.h"
#include "startup/startup_state.h"
#include "startup/win32/message_box.h"
#include "startup/win32/window_helpers.h"

namespace {

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case IconError:
      return MB_ICONERROR;
    case IconExclamation:
      return MB_ICONEXCLAMATION;
    // Any other icon gives a box without an icon.
    default:
      return 0;
  }
}

// As the user reads dates, in the UTF-8 of the dialogs' texts.
Text DateText(const SYSTEMTIME& when) {
  WCHAR date[128], time[128];
  // A part that cannot be formatted becomes empty, so the text can be just a space.
  if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, date, 128)) date[0] = 0;
  if (!GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &when, nullptr, time, 128)) time[0] = 0;
  Text text = Utf8FromWide(date, -1);
  text += ' ';
  text += Utf8FromWide(time, -1);
  return text;
}

// A quiet run has no one to ask and no safe answer: it stops like a cancel.
bool StopQuietRun(const char* question) {
  // Returning false is the same answer the dialogs give for a cancel.
  LogUnansweredQuestion(question);
  return false;
}

}  // namespace

Text Win32ExtractHost::PackagePath() {
  char path[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // GetModuleFileNameA returns MAX_PATH when it truncates, so the length is capped at the buffer's
  // filled part.
  return Text(path, (i32)(n < MAX_PATH ? n : MAX_PATH));
}

Text Win32ExtractHost::LoadText(u32 id) { return LoadDialogText(id); }

void Win32ExtractHost::ShowMessage(u32 captionId, const Text& text, MessageIcon icon) {
  Text caption = LoadText(captionId);
  ShowMessageBox(progress_, text, caption, MB_OK | IconStyle(icon));
}

// Without a wizard (the test helper) names keep their folders.
bool Win32ExtractHost::KeepFolders() {
  if (!owner_) return true;
  return IsDlgButtonChecked(owner_, kIdcKeepFolders) == BST_CHECKED;
}

void Win32ExtractHost::DropKeepFolders() {
  if (!owner_) return;
  // Unchecked and disabled, so the user cannot turn it back on for the rest of the run.
  CheckDlgButton(owner_, kIdcKeepFolders, BST_UNCHECKED);
  EnableWindow(GetDlgItem(owner_, kIdcKeepFolders), FALSE);
}

void Win32ExtractHost::SetStatus(const Text& first, const Text& second) {
  if (!progress_) return;
  SetUiItemText(progress_, kIdcStatusLine1, first);
  // Only the second line holds a path, so only it goes through ShownPath.
  SetUiItemText(progress_, kIdcStatusLine2, ShownPath(second));
}

void Win32ExtractHost::SetOwnerStatus(const Text& text) {
  if (owner_) SetUiItemText(owner_, kIdcInfoText, text);
}

Text Win32ExtractHost::ShownName(const Text& name) { return ShownPath(name); }

void Win32ExtractHost::SetProgress(i32 percent) {
  if (progress_) SendDlgItemMessageA(progress_, kIdcProgressBar, PBM_SETPOS, (WPARAM)percent, 0);
}

void Win32ExtractHost::ProcessMessages() { ProcessPendingMessages(); }

void Win32ExtractHost::EndProgress(i32 result) {
  if (progress_) EndDialog(progress_, result);
}

FileExistsAnswer Win32ExtractHost::AskFileExists(const FileExistsQuestion& question) {
  return AskFileExistsDialog(progress_, question);
}

UsePasswordAnswer Win32ExtractHost::AskUsePassword(const Text& entryName) {
  return AskUsePasswordDialog(progress_, entryName);
}

bool Win32ExtractHost::AskPassword(const Text& entryName, char* password) {
  // Checked before any dialog, so a quiet run never blocks waiting for input.
  if (QuietMode) return StopQuietRun("Password");
  return AskPasswordDialog(progress_, entryName, password);
}

bool Win32ExtractHost::AskNextVolume(const Text& expectedPath, Text& answer) {
  if (QuietMode) return StopQuietRun("Next volume");
  return AskNextVolumeDialog(progress_, expectedPath, answer);
}

Text Win32ExtractHost::DateTimeText(u32 dosTime) {
  FILETIME local;
  SYSTEMTIME when;
  // The high word is the DOS date and the low word the time; an invalid value shows the current
  // local time instead. The result is converted without any time-zone shift.
  if (!DosDateTimeToFileTime((WORD)(dosTime >> 16), (WORD)dosTime, &local) || !FileTimeToSystemTime(&local, &when))
    GetLocalTime(&when);
  return DateText(when);
}

Text Win32ExtractHost::DestinationFolder(const Text& name, const Text& destination) {
  return ResolveFolder(name, destination);
}

bool Win32ExtractHost::ReplaceAtRestart(const Text& checkedFile, const Text& target, Text& waitingFile) {
  // Whether a restart is needed is left to ScheduleReplace; this host only passes the paths.
  return ScheduleReplace(checkedFile, target, waitingFile);
}

void Win32ExtractHost::RemoveAtRestart(const Text& path) { ScheduleRemoval(path); }

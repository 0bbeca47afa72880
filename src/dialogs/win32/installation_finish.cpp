/*
 * Ends a successful installation. Unless AutoMode is set, it pauses and brings the wizard forward.
 * It then runs the restart dialog or shows a finish message that may ask to start LaunchProgram,
 * and opens OpenAfterInstall. After that it starts LaunchProgram if the user said yes, or
 * otherwise the temporary-run command, and closes the wizard with result 1.
 */
#include <string.h>

#include "common/path_text.h"
#include "dialogs/dialog_state.h"
#include "dialogs/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/installation_run.h"
#include "dialogs/win32/restart_dialog.h"
#include "postinstall/replace_at_restart.h"
#include "postinstall/run_after.h"
#include "postinstall/win32/run_programs.h"
#include "startup/macros.h"
#include "startup/settings.h"
#include "startup/startup_state.h"
#include "startup/win32/message_box.h"

namespace {

const DWORD kFinishPause = 2000;

// True when the user asked to start LaunchProgram.
bool AskOrTell(HWND wizard) {
  // The 2000 ms pause blocks without handling messages.
  Sleep(kFinishPause);
  SetForegroundWindow(wizard);
  if (RestartNeeded) {
    RunRestartDialog(wizard);
    return false;
  }
  // With a program to start the message asks whether to start it.
  struct TFinishMessage {
    u16 Text, Caption;
    UINT Style;
  };
  static const TFinishMessage kMessages[2] = {{kStrFinished, kStrFinishedCaption, MB_ICONINFORMATION | MB_OK},
                                              {kStrFinishedLaunch, kStrFinishedLaunchCaption, MB_ICONQUESTION | MB_YESNO}};
  bool ask = !Settings.LaunchProgram.Empty();
  // ask is 0 or 1 and picks the row: a plain OK message when there is no program, a Yes/No
  // question when there is one.
  const TFinishMessage& message = kMessages[ask];
  Text text = LoadDialogText(message.Text);
  Text caption = LoadDialogText(message.Caption);
  int answer = ShowMessageBox(wizard, text.c_str(), caption.c_str(), message.Style);
  // An OK-only message never counts as a yes.
  return ask && answer == IDYES;
}

void OpenDocument(HWND wizard, const Text& destination) {
  Text document = QuoteIfSpaces(ResolveCommand(Settings.OpenAfterInstall, destination));
  ShellOpen(wizard, document, kNoArgument, kNoArgument);
}

void RunTempCommand(HWND wizard, const Text& destination) {
  // Macros are expanded first, so a command that expands to nothing counts as absent.
  Settings.TempRunCommand = ExpandMacros(Settings.TempRunCommand);
  if (Settings.TempRunCommand.Empty()) return;
  HWND owner = GetWindow(wizard, GW_OWNER);
  // Only the folder the wizard reserved may be removed afterwards; should the
  // system have had no temporary name, the command runs and nothing is deleted.
  if (!TempRunFolder.Empty() && TempRunFolder == DestDir) {
    RunFromTempFolder(owner, destination, Settings.TempRunCommand);
    return;
  }
  RunCommand(wizard, Settings.TempRunCommand, destination, true);
}

}  // namespace

void FinishInstallation(HWND wizard) {
  bool tempRun = !Settings.TempRunCommand.Empty();
  bool launch = false;
  Text destination(DestDir);
  // A temporary-run command skips the finish message and the restart dialog entirely.
  if (!AutoMode && !tempRun) launch = AskOrTell(wizard);
  if (!AutoMode && !Settings.OpenAfterInstall.Empty()) OpenDocument(wizard, destination);
  // In interactive mode with LaunchProgram set, the temporary command never runs. In AutoMode,
  // LaunchProgram is skipped and the temporary command runs instead.
  if (!AutoMode && !Settings.LaunchProgram.Empty()) {
    if (launch) RunCommand(wizard, Settings.LaunchProgram, destination, false);
  } else {
    RunTempCommand(wizard, destination);
  }
  EndDialog(wizard, 1);
}

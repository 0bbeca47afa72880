/*
 * Ends an installation: the pause, then the restart dialog or the finish message (which can ask to
 * start LaunchProgram), then the document to open, then either the launch program or the
 * temporary-folder command. AUTO mode skips everything but the temporary-folder command.
 * AskOrTell's answer is all that carries into the launch decision.
 */
#include "app/win32/finish_steps.h"

#include "common/path_text.h"
#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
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
bool AskOrTell(HWND owner) {
  Sleep(kFinishPause);
  SetForegroundWindow(owner);
  if (RestartNeeded) {
    RunRestartDialog(owner);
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
  // Indexed by the bool: 0 is the information box with OK, and 1 is the Yes/No question used when
  // LaunchProgram is set.
  const TFinishMessage& message = kMessages[ask];
  Text text = LoadDialogText(message.Text);
  Text caption = LoadDialogText(message.Caption);
  int answer = ShowMessageBox(owner, text, caption, message.Style);
  return ask && answer == IDYES;
}

void OpenDocument(HWND owner, const Text& destination) {
  Text document = QuoteIfSpaces(ResolveCommand(Settings.OpenAfterInstall, destination));
  ShellOpen(owner, document, kNoArgument, kNoArgument);
}

void RunTempCommand(HWND owner, const Text& destination, TPrivateFolder& tempRun) {
  Text command = ExpandMacros(Settings.TempRunCommand, destination);
  if (command.Empty()) return;
  // Only the folder made for this run may be removed afterwards.
  if (!tempRun.Path.Empty() && tempRun.Path == destination) {
    RunFromTempFolder(owner, tempRun, command);
    return;
  }
  // Any other destination runs the command in place with the wait flag set, and nothing is removed
  // afterwards.
  RunCommand(owner, command, destination, true);
}

}  // namespace

void FinishInstallation(HWND owner, const Text& destination, TPrivateFolder& tempRunFolder) {
  bool tempRun = !Settings.TempRunCommand.Empty();
  bool launch = false;
  // In the temporary-folder mode the finish message is skipped, so launch stays false.
  if (!AutoMode && !tempRun) launch = AskOrTell(owner);
  if (!AutoMode && !Settings.OpenAfterInstall.Empty()) OpenDocument(owner, destination);
  // Interactively, a named launch program takes this branch even after No, so the temporary-folder
  // command runs only in AUTO mode or without a launch program.
  if (!AutoMode && !Settings.LaunchProgram.Empty()) {
    if (launch) RunCommand(owner, Settings.LaunchProgram, destination, false);
  } else {
    RunTempCommand(owner, destination, tempRunFolder);
  }
}

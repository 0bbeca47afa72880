// Every message box of the stub goes through ShowMessageBox, so that a quiet
// run (QUIET switch) never waits for anyone: the message is written to the log
// file named by LOG= (or nowhere), answered as its default button would be,
// and the run ends with the failure exit code.
#pragma once
#include <windows.h>

#include "common/text.h"
#include "common/types.h"

// As MessageBoxW, with the texts in UTF-8 (platform/win32/ui_text.h); in a
// quiet run, logs the box (in the system's code page) and returns its default
// button.
int ShowMessageBox(HWND owner, const Text& text, const Text& caption, UINT type);

// The log of a quiet run; null or empty: none.
void SetQuietLog(const char* path);
// A question with no safe answer (a password, the next volume): logged, and
// the quiet run is marked as failed.
void LogUnansweredQuestion(const char* what);
// The exit code of a quiet run: a failure when a message was answered for the
// user or a question went unanswered. Logs the code. Other runs: unchanged.
i32 QuietRunExitCode(i32 code);

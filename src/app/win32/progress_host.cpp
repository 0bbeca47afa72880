/*
 * Keeps progress within 0 to 100 and reads Cancel from the progress dialog.
 */
#include "app/win32/progress_host.h"

#include "dialogs/win32/progress_dialog.h"

void ProgressHost::SetProgress(i32 percent) {
  if (percent < 0 || percent > 100) return;
  Win32ExtractHost::SetProgress(percent);
}

bool ProgressHost::CancelRequested() { return ProgressCancelPressed(); }

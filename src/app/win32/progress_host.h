// The extraction engine's host while the progress dialog shows the run.
#pragma once
#include "app/win32/win32_extract_host.h"

class ProgressHost : public Win32ExtractHost {
 public:
  // keepFolders: check box 401 as the wizard left it.
  ProgressHost(HWND progress, bool keepFolders) : Win32ExtractHost(nullptr, progress), keepFolders_(keepFolders) {}

  bool KeepFolders() override { return keepFolders_; }
  // Percentages past 100 (rounding, a wrong total) leave the bar where it is.
  void SetProgress(i32 percent) override;
  // The dialog stays until the run has returned: the result is kept, and a 2
  // (a password question cancelled) cancels the installation afterwards.
  void EndProgress(i32 result) override { endResult_ = result; }
  bool CancelRequested() override;

  i32 EndResult() const { return endResult_; }

 private:
  bool keepFolders_;
  i32 endResult_ = 1;
};

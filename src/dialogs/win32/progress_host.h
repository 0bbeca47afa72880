// The extraction engine's host while the progress dialog runs it.
#pragma once
#include "extract/win32/win32_extract_host.h"

class ProgressHost : public Win32ExtractHost {
 public:
  ProgressHost(HWND owner, HWND progress) : Win32ExtractHost(owner, progress) {}

  // Percentages past 100 (rounding, a wrong total) leave the bar where it is.
  void SetProgress(i32 percent) override;
  // The dialog cannot end while its initialisation is still running the
  // extraction: the result is kept and the dialog ends with it afterwards.
  void EndProgress(i32 result) override { endResult_ = result; }

  i32 EndResult() const { return endResult_; }

 private:
  i32 endResult_ = 1;
};

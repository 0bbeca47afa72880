// The stub's side of the extraction: message boxes and the questions owned by
// the progress window, its status lines and bar, check box 401 of the
// wizard, and restart replacement for files in use.
#pragma once
#include <windows.h>

#include "extract/extract_host.h"

class Win32ExtractHost : public ExtractHost {
 public:
  // owner holds check box 401 and control 710; progress shows lines 102 and
  // 103 and bar 701 and owns the questions. Either may be null.
  Win32ExtractHost(HWND owner, HWND progress) : owner_(owner), progress_(progress) {}

  Text PackagePath() override;
  Text LoadText(u32 id) override;
  void ShowMessage(u32 captionId, const Text& text, MessageIcon icon) override;
  bool KeepFolders() override;
  void DropKeepFolders() override;
  void SetStatus(const Text& first, const Text& second) override;
  Text ShownName(const Text& name) override;
  void SetOwnerStatus(const Text& text) override;
  void SetProgress(i32 percent) override;
  void ProcessMessages() override;
  void EndProgress(i32 result) override;
  FileExistsAnswer AskFileExists(const FileExistsQuestion& question) override;
  UsePasswordAnswer AskUsePassword(const Text& entryName) override;
  bool AskPassword(const Text& entryName, char* password) override;
  bool AskNextVolume(const Text& expectedPath, Text& answer) override;
  Text DateTimeText(u32 dosTime) override;
  Text DestinationFolder(const Text& name, const Text& destination) override;
  bool CanReplaceAtRestart() override { return true; }
  bool ReplaceAtRestart(const Text& checkedFile, const Text& target, Text& waitingFile) override;
  void RemoveAtRestart(const Text& path) override;

 protected:
  HWND owner_;
  HWND progress_;
};

// What the extraction engine needs from the program that runs it: the stub
// answers with its dialogs and message boxes, the builder with the terminal.
// The engine itself never touches a window.
#pragma once
#include "common/text.h"
#include "common/types.h"

enum MessageIcon { IconNone, IconError, IconExclamation };

class ExtractHost {
 public:
  virtual ~ExtractHost() {}

  // The package file whose archive is extracted (the stub's own path).
  virtual Text PackagePath() = 0;
  // A text of the string table (the stub's own words).
  virtual Text LoadText(u32 id) = 0;
  // A message box owned by the progress window: caption from the string
  // table, the text as given.
  virtual void ShowMessage(u32 captionId, const Text& text, MessageIcon icon) = 0;

  // Check box 401 of the wizard: keep the folders of entry names.
  virtual bool KeepFolders() = 0;
  // Unchecks and disables check box 401.
  virtual void DropKeepFolders() = 0;

  // Status lines 102 and 103 of the progress window.
  virtual void SetStatus(const Text& first, const Text& second) = 0;
  // Control 710 of the owner window (the final report).
  virtual void SetOwnerStatus(const Text& text) = 0;
  // Progress bar position, 0 to 100.
  virtual void SetProgress(i32 percent) = 0;
  // Lets the windows repaint and the Cancel button be pressed.
  virtual void ProcessMessages() = 0;
  // Ends the progress window's dialog with this result (2 = cancelled).
  virtual void EndProgress(i32 result) = 0;

  // The questions. Each leaves its answer in the shared globals
  // (dialogs/dialog_state.h, decode/cipher.h), as the dialogs do.
  virtual void AskFileExists() = 0;  // OverwriteMode, OverwritePolicy, ReplaceFileFlag
  virtual void AskUsePassword() = 0;  // PasswordMode
  virtual i32 AskPassword() = 0;  // 1 = OK (Password set), 2 = cancelled (StopExtract set)

  // A DOS date-time (local) as the user reads dates.
  virtual Text DateTimeText(u32 dosTime) = 0;
  // The folder an entry name goes to: the stub asks the folder map.
  virtual Text DestinationFolder(const Text& name) = 0;
  // A file that cannot be created: a substitute name that replaces it at the
  // next restart, or empty when there is no such service.
  virtual Text SubstituteName(const Text& path) = 0;
  // The entry name as the file system takes it: the stub passes the ANSI
  // bytes on; the builder on Linux converts them to UTF-8.
  virtual Text NameOnDisk(const Text& name) { return name; }
};

// What the extraction engine needs from the program that runs it: the stub
// answers with its dialogs and message boxes, the builder with the terminal.
// The engine itself never touches a window.
#pragma once
#include "common/text.h"
#include "common/types.h"

enum MessageIcon { IconNone, IconError, IconExclamation };

// The answers to an existing file (their values are the buttons' ids).
enum FileExistsAnswer {
  ReplaceThisFile = 1,
  KeepThisFile = 2,
  ReplaceAllFiles = 3,
  KeepAllFiles = 4,
  ReplaceOlderFiles = 5,  // this and every later file when the package's copy is not older
};

struct FileExistsQuestion {
  Text path;          // full path, in title case
  Text existingInfo;  // size and date of the file on disk
  Text newInfo;       // size and date of the package's copy
};

// The answers to "keep the current password?" (the buttons' ids).
enum UsePasswordAnswer { UsePasswordOnce = 1, AskForPassword = 2, UsePasswordForAll = 3 };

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
  // The same with a text of the string table.
  void ShowTableText(u32 captionId, u32 textId, MessageIcon icon);

  // Check box 401 of the wizard: keep the folders of entry names.
  virtual bool KeepFolders() = 0;
  // Unchecks and disables check box 401.
  virtual void DropKeepFolders() = 0;

  // Status lines 102 and 103 of the progress window: a text of LoadText's,
  // and a path.
  virtual void SetStatus(const Text& first, const Text& second) = 0;
  // Control 710 of the owner window (the final report).
  virtual void SetOwnerStatus(const Text& text) = 0;
  // Progress bar position, 0 to 100.
  virtual void SetProgress(i32 percent) = 0;
  // Lets the windows repaint and the Cancel button be pressed.
  virtual void ProcessMessages() = 0;
  // Ends the progress window's dialog with this result (2 = cancelled).
  virtual void EndProgress(i32 result) = 0;
  // The user asked to stop (the progress window's Cancel): the run ends
  // before the next entry.
  virtual bool CancelRequested() { return false; }

  // The questions. Each returns the user's answer; the engine applies it.
  // A file about to be written exists: replace it?
  virtual FileExistsAnswer AskFileExists(const FileExistsQuestion& question) = 0;
  // A password is known: use it again for the entry (name in title case)?
  virtual UsePasswordAnswer AskUsePassword(const Text& entryName) = 0;
  // The entry (name in title case) is encrypted: the user's password goes into
  // password (at most kMaxPasswordLength characters, NUL-terminated; the
  // buffer has kMaxPasswordLength + 1 bytes). False when the user cancelled.
  virtual bool AskPassword(const Text& entryName, char* password) = 0;
  // The archive's next volume is not at expectedPath: where is it? answer gets
  // the user's text (a folder, or a file of any name). False when cancelled.
  virtual bool AskNextVolume(const Text& expectedPath, Text& answer) = 0;

  // A DOS date-time (local) as the user reads dates.
  virtual Text DateTimeText(u32 dosTime) = 0;
  // The folder an entry name goes to, given the run's destination: the stub
  // asks the folder map.
  virtual Text DestinationFolder(const Text& name, const Text& destination) = 0;
  // Replacing a file in use at the next restart. Whether there is such a
  // service (the stub has one, the builder has none): asked when a checked new
  // file finds its target in use.
  virtual bool CanReplaceAtRestart() { return false; }
  // At the end of a run that keeps what it installed: the checked file (in
  // the target's folder) is to replace the target at the next restart. False
  // when that could not be arranged. waitingFile: the name the checked file
  // has afterwards (it may be renamed for the restart's sake, also when the
  // scheduling then fails), so that the run can still take it back.
  virtual bool ReplaceAtRestart(const Text& checkedFile, const Text& target, Text& waitingFile) { return false; }
  // A backup still in use at the end of the run: deleted at the next restart.
  virtual void RemoveAtRestart(const Text& path) {}
  // The entry name as the file system takes it: the stub passes the ANSI
  // bytes on; the builder on Linux converts them to UTF-8.
  virtual Text NameOnDisk(const Text& name) { return name; }
  // A name or path as it goes into a message beside LoadText's texts: the
  // stub's texts are UTF-8, its names 8-bit in the system's code page.
  virtual Text ShownName(const Text& name) { return name; }
};

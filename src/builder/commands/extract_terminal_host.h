// The builder's side of the extraction engine: messages on stderr, questions
// on the terminal, a progress line. The files land exactly where and how the
// stub would write them below the destination folder.
#pragma once
#include <string>

#include "extract/extract_host.h"

enum class OverwriteChoice { Package, Always, Never, Newer, Ask };

class TerminalExtractHost : public ExtractHost {
 public:
  // codePage: the package's ANSI code page, in which a typed password is given
  // and from which names are turned into UTF-8 on Linux.
  TerminalExtractHost(std::string package, bool showProgress, int codePage = 936);

  Text PackagePath() override;
  Text LoadText(u32 id) override;
  void ShowMessage(u32 captionId, const Text& text, MessageIcon icon) override;
  bool KeepFolders() override { return true; }
  void DropKeepFolders() override {}
  void SetStatus(const Text& first, const Text& second) override;
  void SetOwnerStatus(const Text& text) override;
  void SetProgress(i32 percent) override;
  void ProcessMessages() override {}
  void EndProgress(i32 result) override { cancelled_ = result == 2; }
  FileExistsAnswer AskFileExists(const FileExistsQuestion& question) override;
  // One password, given in a file or typed once, serves every entry.
  UsePasswordAnswer AskUsePassword(const Text&) override { return UsePasswordForAll; }
  // Typed at the terminal without echo; without a terminal the entry stays
  // without a password (cancelled).
  bool AskPassword(const Text& entryName, char* password) override;
  // Nobody to ask: says which volume is missing and gives up.
  bool AskNextVolume(const Text& expectedPath, Text& answer) override;
  Text DateTimeText(u32 dosTime) override;
  Text DestinationFolder(const Text& name, const Text& destination) override;
  Text NameOnDisk(const Text& name) override;

  // Clears the progress line before the summary.
  void Finish() { ClearProgressLine(); }
  int MessagesShown() const { return messages_; }
  bool Cancelled() const { return cancelled_; }
  const std::string& Summary() const { return summary_; }

 private:
  void ClearProgressLine();
  std::string package_;
  bool showProgress_;
  int codePage_;
  bool lineDrawn_ = false;
  bool cancelled_ = false;
  int messages_ = 0;
  std::string current_;
  std::string summary_;
};

// The package's overwrite policy, or the one the user chose.
u8 OverwritePolicyFor(OverwriteChoice choice, u8 packagePolicy);

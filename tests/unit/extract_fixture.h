// Small archives and a recording host for the extraction tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "extract/extract_host.h"
#include "extract/extraction.h"

namespace extract_test {

namespace fs = std::filesystem;

struct TestEntry {
  std::string name;
  std::string data;
  uint32_t dosTime = 0x5A6B7C20;  // 2025-03-11 15:33:00
  uint32_t attributes = 0x20;
  uint8_t method = 0;
  bool encrypted = false;
  std::string password;            // encrypted: the data is enciphered with it (empty: left plain)
  bool badCrc = false;             // store a check value that does not match
  std::string packed;              // method 1/2: the packed bytes (data is the expected output)
  uint8_t dictExponent = 0;
};

inline TestEntry Folder(const std::string& name) {
  TestEntry e;
  e.name = name;
  e.attributes = 0x10;
  return e;
}

// The check value the archive stores: the CRC register without final inversion.
uint32_t CheckValue(const std::string& data);
// A main header, then one header per entry with its data (stored unless packed is given).
std::string ArchiveBytes(const std::vector<TestEntry>& entries, bool solid = false);
// One part of an entry in a volume of a split archive: its data bytes
// [from, from + length) behind the entry's header, with FlagNextVolume when
// the entry goes on in the next volume.
struct VolumePart {
  TestEntry entry;
  size_t from = 0, length = 0;
  bool continues = false;
};
// A volume: a main header with FlagMultiVolume, then the parts.
std::string VolumeBytes(const std::vector<VolumePart>& parts, bool solid = false);
// A header of a block type the extraction passes over.
std::string OtherBlock(uint8_t type);
void WriteFile(const fs::path& path, const std::string& bytes);
std::string ReadFile(const fs::path& path);

struct Message {
  uint32_t caption;
  std::string text;
  MessageIcon icon;
};

// Answers the questions as told and records everything the engine shows.
class RecordingHost : public ExtractHost {
 public:
  std::string package;
  bool keepFolders = true;
  bool keepFoldersDropped = false;
  std::string substituteSuffix;  // non-empty: a file that cannot be created gets this name suffix
  // The file-exists answer: the button 1..5 of the dialog.
  int fileExistsAnswer = 2;
  int fileExistsAsked = 0;
  FileExistsQuestion lastFileExists;
  // The keep-password answer, and the passwords typed in turn (none left: Cancel).
  UsePasswordAnswer usePasswordAnswer = AskForPassword;
  std::vector<std::string> passwordsTyped;
  // The password questions in order: "use NAME" or "password NAME".
  std::vector<std::string> passwordQuestions;

  std::vector<Message> messages;
  std::vector<int> percents;
  std::string ownerStatus;
  std::vector<std::string> statusFiles;
  int endedWith = 0;

  Text PackagePath() override { return Text(package.c_str()); }
  Text LoadText(u32 id) override;
  void ShowMessage(u32 captionId, const Text& text, MessageIcon icon) override {
    messages.push_back({captionId, text.c_str(), icon});
  }
  bool KeepFolders() override { return keepFolders; }
  void DropKeepFolders() override { keepFoldersDropped = true; }
  void SetStatus(const Text& first, const Text& second) override { statusFiles.push_back(second.c_str()); }
  void SetOwnerStatus(const Text& text) override { ownerStatus = text.c_str(); }
  void SetProgress(i32 percent) override { percents.push_back(percent); }
  void ProcessMessages() override {}
  void EndProgress(i32 result) override { endedWith = result; }
  // The progress window's Cancel, pressed before the run.
  bool cancelRequested = false;
  bool CancelRequested() override { return cancelRequested; }
  FileExistsAnswer AskFileExists(const FileExistsQuestion& question) override;
  UsePasswordAnswer AskUsePassword(const Text& entryName) override;
  bool AskPassword(const Text& entryName, char* password) override;
  // Answers from volumeAnswers in turn (empty: cancelled); the expected paths are kept.
  std::vector<std::string> volumeAnswers;
  std::vector<std::string> volumesAsked;
  bool AskNextVolume(const Text& expectedPath, Text& answer) override {
    volumesAsked.push_back(expectedPath.c_str());
    if (volumesAsked.size() > volumeAnswers.size() || volumeAnswers[volumesAsked.size() - 1].empty()) return false;
    answer = volumeAnswers[volumesAsked.size() - 1].c_str();
    return true;
  }
  Text DateTimeText(u32 dosTime) override;
  // No folder map: every entry goes to the run's destination.
  Text DestinationFolder(const Text& name, const Text& destination) override { return destination; }
  // With substituteSuffix: the checked file takes the target's name plus the
  // suffix, as the stub's restart service would; every call is kept.
  bool CanReplaceAtRestart() override { return !substituteSuffix.empty(); }
  bool ReplaceAtRestart(const Text& checkedFile, const Text& target, Text& waitingFile) override;
  std::vector<std::string> scheduled;  // checked file, arrow, target
  bool restartFails = false;           // the restart service refuses every file
};

// A fresh folder with a package and a destination below it, a reader of the
// test's own, and the options as the wizard starts a run.
class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the package and runs the scan and the extraction.
  void Run(const std::string& archive);
  // The scan and the extraction of the package as written, as the wizard runs
  // them: check box 401 dropped after a scan that found no folders, the
  // package's overwrite policy, the uninstall log (when one is written) told
  // what the run creates.
  void ScanAndExtract();
  fs::path Dest(const std::string& relative = "") const { return relative.empty() ? dest_ : dest_ / relative; }
  std::vector<uint32_t> Captions() const;

  fs::path root_, dest_;
  RecordingHost host_;
  std::unique_ptr<TArchiveReader> reader_;
  // Tests change what the wizard would have chosen before Run; the scan's
  // findings and the policy are filled in by Run.
  ExtractOptions options_;
  ArchiveScan scan_;
  ExtractResult result_;
};

}  // namespace extract_test

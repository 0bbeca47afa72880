// qxextract: runs the stub's extraction engine with the stub's Win32 host,
// without the wizard, so the Wine tests can watch what it does to files.
//
//   qxextract extract PACKAGE FOLDER   installs PACKAGE (a package or a bare
//                                      archive) into FOLDER, replacing existing
//                                      files; prints "failed N restart R"
//   qxextract hold FILE SECONDS        keeps FILE open without write sharing
//   qxextract short PATH               prints the system's short form of PATH
//   qxextract batch TARGET NAME        schedules NAME (next to TARGET) to
//                                      replace TARGET with the batch fallback
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/win32/win32_extract_host.h"
#include "archive/archive_reader.h"
#include "archive/crc.h"
#include "extract/extraction.h"
#include "platform/file_io.h"
#include "postinstall/replace_at_restart.h"
#include "startup/settings.h"

namespace {

// The stub's host, but reading the given package and printing its messages
// instead of showing boxes nobody would answer.
class HelperHost : public Win32ExtractHost {
 public:
  explicit HelperHost(const char* package) : Win32ExtractHost(nullptr, nullptr), package_(package) {}
  Text PackagePath() override { return Text(package_); }
  void ShowMessage(u32 captionId, const Text& text, MessageIcon icon) override {
    std::printf("message %u %s\n", captionId, text.c_str());
  }
  // No folder map: every file goes below the folder given.
  Text DestinationFolder(const Text& name, const Text& destination) override { return destination; }

 private:
  const char* package_;
};

int Extract(const char* package, const char* folder) {
  BuildCrcTable();
  FileHandle file = FileOpenRead(package);
  if (!file) {
    std::printf("cannot open %s\n", package);
    return 2;
  }
  i32 archiveStart = ReadDataBlock(file);
  FileClose(file);

  HelperHost host(package);
  TArchiveReader* reader = new TArchiveReader();  // ~21 KB: kept off the stack
  SetVolumePath(*reader, package);
  ArchiveScan scan = ScanArchive(*reader, archiveStart);
  ExtractOptions options = DefaultExtractOptions();
  options.ArchiveStart = archiveStart;
  options.Destination = Text(folder);
  options.TotalSize = scan.TotalSize;
  options.DictExponent = scan.DictExponent;
  options.OverwritePolicy = 4;  // replace existing files without asking
  options.OverwriteMode = 2;
  SetVolumePath(*reader, package);
  ExtractResult result = ExtractArchive(host, *reader, options);
  delete reader;
  std::printf("failed %u restart %u\n", (unsigned)result.FailedFiles, (unsigned)RestartNeeded);
  return result.FailedFiles == 0 ? 0 : 1;
}

int Hold(const char* path, int seconds) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("cannot open %s\n", path);
    return 2;
  }
  std::printf("holding %s\n", path);
  std::fflush(stdout);
  Sleep((DWORD)seconds * 1000);
  CloseHandle(file);
  return 0;
}

int Batch(const char* target, const char* name) {
  Text shortTarget = ShortPathName(target);
  if (shortTarget.Empty()) {
    std::printf("no short path for %s\n", target);
    return 2;
  }
  Text folder = shortTarget.Left(shortTarget.FindLast('\\') + 1);
  ScheduleWithBatch(target, shortTarget, folder + name);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "extract") == 0) return Extract(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2], std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "short") == 0) {
    std::printf("%s\n", ShortPathName(argv[2]).c_str());
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "batch") == 0) return Batch(argv[2], argv[3]);
  std::printf("usage: qxextract extract PACKAGE FOLDER | hold FILE SECONDS | short PATH | batch TARGET NAME\n");
  return 2;
}

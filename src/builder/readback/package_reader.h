// Looking into a package with the stub's own readers, so that what the
// builder reports is what the stub will do.
#pragma once
#include "archive/header_layout.h"
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "common/types.h"

struct PackageLayout {
  i32 blockOffset = 0;   // where the data block starts; 0 when there is none
  i32 archiveStart = 0;  // where the stub begins its main-header search
  bool hasBlock = false;
  bool blockDamaged = false;
  bool blockChecked = false;  // the block carries our builder's check value (it matched)
};

// Reads the data block into Settings (ReadDataBlock). Throws BuildFailure
// when the file cannot be opened or the block fails its check value.
PackageLayout ReadPackageSettings(const std::filesystem::path& package);

struct ListedEntry {
  std::string name;  // as the stub sees it (ANSI)
  u64 size = 0, packedSize = 0;
  u32 dosTime = 0, attributes = 0, crc = 0;
  u8 method = 0;
  u16 methodParams = 0, flags = 0;
  bool IsFolder() const { return (attributes & kFolderAttribute) != 0; }
};

struct ArchiveWalk {
  u16 mainFlags = 0;
  i32 mainHeaderPos = 0;
  std::vector<ListedEntry> entries;
  // Empty when the walk reached the end of the archive; else what stopped it.
  std::string fault;
  bool endBlock = false;        // the archive announces an end block (cut-short check)
  i64 certificateStart = -1;    // a signed package: where its certificate table starts
  i64 certificateSize = 0;
};

// What stopped the reader's walk, from its ErrorCode and damage; at = the
// offset reached.
std::string WalkFault(const TArchiveReader& reader, i64 at);

// Opens the main archive from archiveStart and reads every header
// (OpenArchive, ReadHeader). Throws BuildFailure when there is no archive.
// pictureArchive: open it as the stub opens the picture archive (either
// marker) and stop, as the stub does, at the first header that is not a file.
ArchiveWalk WalkArchive(const std::filesystem::path& package, i32 archiveStart, bool pictureArchive = false);

// Puts the path into the reader's VolumePath; throws when it does not fit.
void SetPackagePath(TArchiveReader& reader, const std::filesystem::path& package);

std::string FormatDosTime(u32 dosTime);

// The code page to show the package's texts and names in: the one asked for
// (--codepage), else the one the package records, else 936 (packages of other
// producers and of earlier builders record none).
int ShownCodePage(const std::filesystem::path& package, int requested);

#include "builder/readback/package_reader.h"

#include <cstring>

#include <fmt/format.h>

#include "archive/archive_end.h"
#include "archive/archive_file.h"
#include "archive/block_header.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "builder/archive/crc_helpers.h"
#include "builder/package/data_block_writer.h"
#include "builder/readback/volume_report.h"
#include "builder/util/failure.h"
#include "startup/settings.h"

namespace fs = std::filesystem;

void SetVolumePath(const fs::path& package) {
  std::string path = package.string();
  if (path.size() >= sizeof VolumePath)
    Fail(path, "", "the path is too long for the stub's reader", "move the package to a shorter path");
  std::snprintf(VolumePath, sizeof VolumePath, "%s", path.c_str());
}

PackageLayout ReadPackageSettings(const fs::path& package) {
  EnsureCrcTable();
  SetVolumePath(package);
  ArchiveHandle = FileOpenRead(VolumePath);
  if (!ArchiveHandle) Fail(package.string(), "", "cannot open the package", "check the path");
  PackageLayout layout;
  layout.blockOffset = LocateDataBlock();
  layout.archiveStart = ReadDataBlock();
  layout.hasBlock = layout.blockOffset > 0 &&
                    std::memcmp(Settings.Signature, kDataBlockSignature, sizeof Settings.Signature) == 0;
  layout.blockDamaged = DataBlockDamaged;
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  return layout;
}

namespace {

ListedEntry FromHeader() {
  ListedEntry e;
  e.name.assign(Header.FileName(), Header.NameSize());
  e.size = Header.OrigSize();
  e.packedSize = Header.AddSize();
  e.dosTime = Header.FileTime();
  e.attributes = Header.FileAttr();
  e.crc = Header.FileCrc();
  e.method = Header.Method();
  e.methodParams = Header.MethodParams();
  e.flags = Header.HeadFlags();
  return e;
}

}  // namespace

std::string WalkFault(i64 at) {
  switch (ArchiveDamage) {
    case kDamageHeaderCheck:
      return fmt::format("the header at offset {} fails its check: the package is damaged", at);
    case kDamageCutShort:
      return fmt::format("the archive ends at offset {} before its end block: the package is cut short", at);
    case kDamageEndMismatch:
      return fmt::format("the end block at offset {} does not match the {} entries before it: the package is "
                         "damaged",
                         at, EntriesWalked);
    default:
      return fmt::format("reading the archive failed with error code {} near offset {}", ErrorCode, at);
  }
}

ArchiveWalk WalkArchive(const fs::path& package, i32 archiveStart, bool pictureArchive) {
  EnsureCrcTable();
  SetVolumePath(package);
  ErrorCode = 0;
  DataLeft = 0;
  std::memset(&Header, 0, sizeof Header);
  AcceptSfxMarker = pictureArchive ? 1 : 0;
  VolumeReport volumes;
  bool opened = OpenArchive(true, archiveStart);
  AcceptSfxMarker = 0;
  if (!opened)
    Fail(package.string(), "", fmt::format("no archive found behind offset {} (error code {})", archiveStart,
                                           ErrorCode),
         "is this a package made by quorvix build?");
  ArchiveWalk walk;
  walk.mainFlags = MainFlags;
  walk.mainHeaderPos = MainHeaderPos;
  // Where the next header starts: a walk that ends anywhere but at the end
  // of the file stopped at a header that failed its check.
  i64 next;
  for (;;) {
    next = FileSeek(ArchiveHandle, 0, SeekFromCurrent) + DataLeft;
    std::string volume = VolumePath;
    if (!ReadHeader()) {
      // The walk moved on to a further volume and ended there: it ended where it stands.
      if (volume != VolumePath && ArchiveHandle) next = FileSeek(ArchiveHandle, 0, SeekFromCurrent);
      break;
    }
    if (Header.IsFile()) walk.entries.push_back(FromHeader());
    else if (pictureArchive) break;
  }
  walk.endBlock = EndBlockAnnounced != 0;
  walk.certificateStart = CertificateStart;
  walk.certificateSize = CertificateSize;
  if (!volumes.fault.empty())
    walk.fault = volumes.fault;
  else if (ErrorCode)
    walk.fault = WalkFault(next);
  if (ArchiveHandle) FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  return walk;
}

std::string FormatDosTime(u32 t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", 1980 + (t >> 25), (t >> 21) & 15, (t >> 16) & 31,
                     (t >> 11) & 31, (t >> 5) & 63, (t & 31) * 2);
}

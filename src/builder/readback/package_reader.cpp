/*
 * Reads a package with the stub's own readers. ReadPackageSettings locates the data block and
 * reads it into the global Settings, which ShownCodePage and the archive walk rely on, so it runs
 * first. WalkArchive opens the archive at the offset it is given and collects one ListedEntry per
 * file header. When the walk stops early, WalkFault turns the reader's damage state and ErrorCode
 * into a message. Both entry points call EnsureCrcTable before any read.
 */
#include "builder/readback/package_reader.h"

#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "archive/archive_end.h"
#include "archive/archive_reader.h"
#include "archive/block_header.h"
#include "archive/error_code.h"
#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "builder/archive/crc_helpers.h"
#include "builder/package/data_block_writer.h"
#include "builder/readback/volume_report.h"
#include "builder/util/failure.h"
#include "startup/block_extension.h"
#include "startup/settings.h"

namespace fs = std::filesystem;

void SetPackagePath(TArchiveReader& reader, const fs::path& package) {
  std::string path = package.string();
  // VolumePath is a fixed array that also needs room for the terminating zero, so a path exactly
  // as long as the array is rejected too.
  if (path.size() >= sizeof reader.VolumePath)
    Fail(path, "", "the path is too long for the stub's reader", "move the package to a shorter path");
  SetVolumePath(reader, path.c_str());
}

PackageLayout ReadPackageSettings(const fs::path& package) {
  EnsureCrcTable();
  FileHandle file = FileOpenRead(package.string().c_str());
  if (!file) Fail(package.string(), "", "cannot open the package", "check the path");
  PackageLayout layout;
  layout.blockOffset = LocateDataBlock(file);
  layout.archiveStart = ReadDataBlock(file);
  // A block counts only when its offset is positive and the signature ReadDataBlock left in
  // Settings matches.
  layout.hasBlock = layout.blockOffset > 0 &&
                    std::memcmp(Settings.Signature, kDataBlockSignature, sizeof Settings.Signature) == 0;
  layout.blockDamaged = DataBlockDamaged;
  // The current position is where the block's fields end; ReadBlockExtension is given it to find
  // what follows them.
  i64 fieldsEnd = FileSeek(file, 0, SeekFromCurrent);  // where ReadDataBlock leaves the file
  layout.blockChecked =
      layout.hasBlock &&
      ReadBlockExtension(file, layout.blockOffset, Settings.BlockLength, fieldsEnd).State == ExtensionChecked;
  FileClose(file);
  // The check failure is raised only after FileClose, so the failure does not leave the handle
  // open.
  if (DataBlockCheckFailed)
    Fail(package.string(), "", "the data block fails its check value: the package is damaged",
         "build the package again, or fetch an undamaged copy");
  return layout;
}

int ShownCodePage(const fs::path& package, int requested) {
  if (requested) return requested;
  // The returned layout is discarded; the call is made for its effect of filling Settings, whose
  // CodePage is read below.
  try {
    ReadPackageSettings(package);
  } catch (const BuildFailure&) {
    return 936;  // the command reports the damage itself
  }
  return Settings.CodePage ? Settings.CodePage : 936;
}

namespace {

ListedEntry FromHeader(const TBlockHeader& header) {
  ListedEntry e;
  e.name.assign(header.FileName(), header.NameSize());
  e.size = header.OrigSize();
  e.packedSize = header.AddSize();
  e.dosTime = header.FileTime();
  e.attributes = header.FileAttr();
  e.crc = header.FileCrc();
  e.method = header.Method();
  e.methodParams = header.MethodParams();
  e.flags = header.HeadFlags();
  return e;
}

}  // namespace

std::string WalkFault(const TArchiveReader& reader, i64 at) {
  switch (reader.End.ArchiveDamage) {
    case kDamageHeaderCheck:
      return fmt::format("the header at offset {} fails its check: the package is damaged", at);
    case kDamageCutShort:
      return fmt::format("the archive ends at offset {} before its end block: the package is cut short", at);
    case kDamageEndMismatch:
      return fmt::format("the end block at offset {} does not match the {} entries before it: the package is "
                         "damaged",
                         at, reader.End.EntriesWalked);
    default:
      return fmt::format("reading the archive failed with error code {} near offset {}", reader.ErrorCode, at);
  }
}

ArchiveWalk WalkArchive(const fs::path& package, i32 archiveStart, bool pictureArchive) {
  EnsureCrcTable();
  std::unique_ptr<TArchiveReader> owned(new TArchiveReader());
  TArchiveReader& reader = *owned;
  SetPackagePath(reader, package);
  reader.AcceptSfxMarker = pictureArchive ? 1 : 0;
  VolumeReport volumes(reader);
  bool opened = OpenArchive(reader, true, archiveStart);
  reader.AcceptSfxMarker = 0;
  if (!opened)
    Fail(package.string(), "", fmt::format("no archive found behind offset {} (error code {})", archiveStart,
                                           reader.ErrorCode),
         "is this a package made by quorvix build?");
  ArchiveWalk walk;
  walk.mainFlags = reader.MainFlags;
  walk.mainHeaderPos = reader.MainHeaderPos;
  // Where the next header starts: a walk that ends anywhere but at the end
  // of the file stopped at a header that failed its check.
  i64 next;
  for (;;) {
    // The file position plus the unread data of the current entry is the offset where the next
    // header should begin, which is what a failure report needs.
    next = FileSeek(reader.ArchiveHandle, 0, SeekFromCurrent) + reader.DataLeft;
    std::string volume = reader.VolumePath;
    if (!ReadHeader(reader)) {
      // The walk moved on to a further volume and ended there: it ended where it stands.
      if (volume != reader.VolumePath && reader.ArchiveHandle) next = FileSeek(reader.ArchiveHandle, 0, SeekFromCurrent);
      break;
    }
    // A non-file header ends a picture archive, because the main archive's header follows it.
    if (reader.Header.IsFile()) walk.entries.push_back(FromHeader(reader.Header));
    else if (pictureArchive) break;
  }
  walk.endBlock = reader.End.EndBlockAnnounced != 0;
  walk.certificateStart = reader.End.CertificateStart;
  walk.certificateSize = reader.End.CertificateSize;
  // A volume fault takes precedence over the reader's error code.
  if (!volumes.fault.empty())
    walk.fault = volumes.fault;
  else if (reader.ErrorCode)
    walk.fault = WalkFault(reader, next);
  CloseArchive(reader);
  return walk;
}

// Bits 25 to 31 hold the years since 1980, then 4 bits of month, 5 of day, 5 of hour and 6 of
// minute; bits 0 to 4 hold the seconds halved. For example, 0x30CF53CA gives "2004-06-15
// 10:30:20".
std::string FormatDosTime(u32 t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", 1980 + (t >> 25), (t >> 21) & 15, (t >> 16) & 31,
                     (t >> 11) & 31, (t >> 5) & 63, (t & 31) * 2);
}

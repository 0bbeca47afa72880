/*
 * Reads an archive's headers once before the extraction to learn the total unpacked size, the
 * largest dictionary exponent and whether any entry name holds a folder. The reader's error code
 * is reported with the result, even when the archive could not be opened.
 */
#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "common/path_text.h"
#include "extract/entry_decode.h"
#include "extract/entry_names.h"
#include "extract/extraction.h"

namespace {

void ScanEntries(TArchiveReader& reader, ArchiveScan& scan) {
  const TBlockHeader& header = reader.Header;
  while (ReadHeader(reader)) {
    // Blocks that are not files add nothing to the scan.
    if (!header.IsFile()) continue;
    if (!scan.NamesHaveFolders && HasFolderSeparator(TextFromBuffer(header.FileName(), header.NameSize())))
      scan.NamesHaveFolders = true;
    scan.TotalSize += header.OrigSize();
    i32 exponent = header.DictExponent();
    if (exponent > scan.DictExponent) scan.DictExponent = exponent;
  }
}

}  // namespace

ArchiveScan ScanArchive(TArchiveReader& reader, i32 archiveStart) {
  ArchiveScan scan = {0, 0, false, 0};
  reader.ErrorCode = 0;
  if (OpenArchive(reader, true, archiveStart)) {
    if (reader.MainFlags & FlagMultiVolume) {
      // Check box 401 stays as it is: the names are only known as the run goes.
      scan.DictExponent = 12;
      scan.NamesHaveFolders = true;
    } else {
      ScanEntries(reader, scan);
    }
    CloseArchive(reader);
  }
  scan.ErrorCode = reader.ErrorCode;
  return scan;
}

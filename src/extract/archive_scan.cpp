#include "extract/engine_links.h"
#include "extract/extract_host.h"
#include "extract/extraction.h"
#include "extract/progress.h"
#include "decode/format.h"

u8 NamesHaveFolders;

namespace {

void ScanEntries() {
  NamesHaveFolders = 0;
  TotalSize = 0;
  while (ReadHeader()) {
    if (!Header.IsFile()) continue;
    if (!NamesHaveFolders && HasFolderSeparator(TextFromBuffer(Header.FileName(), Header.NameSize())))
      NamesHaveFolders = 1;
    TotalSize += Header.OrigSize();
    i32 exponent = Header.MethodParams() & kDictExponentMask;
    if ((Header.Method() == kMethodLz || Header.Method() == kMethodLzModes) && exponent > DictExponent) DictExponent = exponent;
  }
}

}  // namespace

void ScanArchive(ExtractHost& host) {
  ErrorCode = 0;  // an earlier reader (the pictures) must not end this walk before it starts
  SetVolumePath(host.PackagePath());
  if (OpenArchive(true, ArchiveStart)) {
    if (MainFlags & FlagMultiVolume) {
      DictExponent = 12;
      CloseArchive();
      return;  // check box 401 stays as it is
    }
    ScanEntries();
    CloseArchive();
  }
  if (!NamesHaveFolders) host.DropKeepFolders();
}

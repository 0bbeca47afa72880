// The header walk over arbitrary bytes: the main-header search, then every
// header to the end. Byte 0 chooses whether the picture marker is accepted.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "archive/archive_file.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "platform/file_io.h"

namespace {

u32 Table[257];

void WriteFile(const char* path, const u8* data, size_t size) {
  FILE* f = fopen(path, "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 1) return 0;
  if (!CrcTable) {
    CrcTable = Table;
    BuildCrcTable();
  }
  snprintf(VolumePath, sizeof VolumePath, "/tmp/qx-walk-fuzz-%d", (int)getpid());
  WriteFile(VolumePath, data + 1, size - 1);

  ErrorCode = 0;
  DataLeft = 0;
  memset(&Header, 0, sizeof Header);
  AcceptSfxMarker = data[0] & 1;
  if (OpenArchive(true, 0)) {
    volatile u32 sum = 0;
    while (ReadHeader()) {
      if (Header.IsFile())
        for (u16 i = 0; i < Header.NameSize(); i++) sum += (u8)Header.FileName()[i];
    }
    FileClose(ArchiveHandle);
    ArchiveHandle = nullptr;
  }
  unlink(VolumePath);
  return 0;
}

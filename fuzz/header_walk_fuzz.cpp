// The header walk over arbitrary bytes: the main-header search, then every
// header to the end. Byte 0 chooses whether the picture marker is accepted.
#include <stdio.h>
#include <string.h>

#include "archive/archive_file.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "memory_file.h"
#include "platform/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 1) return 0;
  snprintf(VolumePath, sizeof VolumePath, "%s", MemoryFile(data + 1, size - 1));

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
  return 0;
}

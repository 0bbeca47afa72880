// The header walk over arbitrary bytes: the main-header search, then every
// header to the end. Byte 0 chooses whether the picture marker is accepted.
#include "archive/archive_reader.h"
#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "memory_file.h"
#include "platform/file_io.h"

namespace {

// One reader for every input, zeroed before each.
TArchiveReader Reader;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 1) return 0;
  Reader = TArchiveReader();
  SetVolumePath(Reader, MemoryFile(data + 1, size - 1));
  Reader.AcceptSfxMarker = data[0] & 1;
  if (OpenArchive(Reader, true, 0)) {
    const TBlockHeader& header = Reader.Header;
    volatile u32 sum = 0;
    while (ReadHeader(Reader)) {
      if (header.IsFile())
        for (u16 i = 0; i < header.NameSize(); i++) sum += (u8)header.FileName()[i];
    }
    CloseArchive(Reader);
  }
  return 0;
}

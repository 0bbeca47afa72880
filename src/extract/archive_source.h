// The packed bytes of the reader's current entry as the archive holds them:
// read from the archive file, followed across volumes, deciphered when
// encrypted.
#pragma once
#include "archive/archive_reader.h"
#include "decode/packed_source.h"

class ArchiveSource : public PackedSource {
 public:
  explicit ArchiveSource(TArchiveReader& reader) : reader_(reader) {}
  // Keeps reading while ErrorCode is 0 and the entry's data lasts; a read
  // that comes short sets ErrorCode 6.
  i32 ReadPacked(u8* buffer, i32 count) override;

 private:
  TArchiveReader& reader_;
};

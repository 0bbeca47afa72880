// Round trips through the stub's own decoder: packed bytes go to a temporary
// file that stands in for the archive, the file header is filled in memory,
// and the entry is decoded chunk by chunk as the extraction does it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/block_header.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "builder/compress/compress.h"
#include "decode/decoder.h"
#include "platform/file_io.h"

namespace compress_test {

inline void EnsureCrcTable() {
  static u32 table[257];
  if (!CrcTable) {
    CrcTable = table;
    BuildCrcTable();
  }
}

// Decodes consecutive entries of one run, as a solid archive does.
class DecoderRun {
 public:
  explicit DecoderRun(int dictExponent) {
    EnsureCrcTable();
    DictExponent = dictExponent;
    BeginDecoding();
  }
  ~DecoderRun() { EndDecoding(); }

  // Decodes one entry of `size` bytes from `packed`; false on a decoder error.
  bool Decode(const std::vector<uint8_t>& packed, size_t size, std::vector<uint8_t>& out) {
    // ctest runs the tests as parallel processes: each needs a file of its own.
    std::string path = std::string(testing::TempDir()) + "qx_compress_entry_" +
                       std::to_string((long)getpid()) + ".bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    if (!packed.empty()) std::fwrite(packed.data(), 1, packed.size(), f);
    std::fclose(f);
    ArchiveHandle = FileOpenRead(path.c_str());
    if (!ArchiveHandle) return false;

    std::fill(Header.Bytes, Header.Bytes + sizeof Header.Bytes, 0);
    Header.Bytes[kHeadTypeOffset] = kTypeFile;
    PutLe16(Header.Bytes + kHeadFlagsOffset, FlagAddSize | FlagWideSizes);
    PutLe64(Header.Bytes + kAddSizeOffset, packed.size());
    PutLe64(Header.Bytes + kOrigSizeOffset, size);
    Header.Bytes[kMethodOffset] = 1;
    DataLeft = (i64)packed.size();

    StartFile();
    out.clear();
    static uint8_t chunk[kChunkSize];
    for (;;) {
      i32 n = DecodeChunk(chunk, kChunkSize);
      if (n <= 0) break;
      out.insert(out.end(), chunk, chunk + n);
      if (out.size() > size) break;
    }
    FileClose(ArchiveHandle);
    ArchiveHandle = nullptr;
    std::remove(path.c_str());
    return ErrorCode == 0;
  }

  u32 Crc() const { return FileCrcReg; }
};

}  // namespace compress_test

// The decoder over arbitrary packed data behind a valid file header.
// Input: method (mod 3), dictionary exponent (mod 10), unpacked size (18 bits of 3 bytes,
// little-endian), then the packed bytes.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "archive/archive_file.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_layout.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "decode/decoder.h"
#include "platform/file_io.h"

namespace {

u32 Table[257];
u8 Chunk[kChunkSize];

void PutHeader(FILE* f, u8 type, u16 flags, const u8* body, u16 bodySize) {
  u8 rest[64];
  rest[0] = type;
  PutLe16(rest + 1, flags);
  memcpy(rest + 3, body, bodySize);
  u32 reg = 0xFFFFFFFFu;
  UpdateCrc(rest, bodySize + 3, reg);
  u8 prefix[4];
  PutLe16(prefix, (u16)reg);
  PutLe16(prefix + 2, (u16)(bodySize + 3));
  fwrite(prefix, 1, 4, f);
  fwrite(rest, 1, bodySize + 3, f);
}

void WriteArchive(const char* path, u8 method, u8 exponent, u32 origSize, const u8* packed, size_t size) {
  FILE* f = fopen(path, "wb");
  if (!f) abort();
  PutHeader(f, kTypeMain, 0, kMainMarker, kMarkerSize);
  u8 body[kFileNameOffset - kHeadCommonSize + 1] = {};
  u8* at = body - kHeadCommonSize;  // so the layout's offsets apply
  PutLe64(at + kAddSizeOffset, size);
  PutLe64(at + kOrigSizeOffset, origSize);
  at[kMethodOffset] = method;
  PutLe16(at + kMethodParamsOffset, exponent);
  PutLe16(at + kNameSizeOffset, 1);
  at[kFileNameOffset] = 'f';
  PutHeader(f, kTypeFile, FlagAddSize | FlagWideSizes, body, sizeof body);
  if (size && fwrite(packed, 1, size, f) != size) abort();
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 5) return 0;
  if (!CrcTable) {
    CrcTable = Table;
    BuildCrcTable();
  }
  u8 method = data[0] % 3;
  u8 exponent = data[1] % 10;  // larger dictionaries decode alike, only slower to allocate
  u32 origSize = (data[2] | (data[3] << 8) | ((u32)data[4] << 16)) & 0x3FFFF;  // several chunks, quickly
  snprintf(VolumePath, sizeof VolumePath, "/tmp/qx-decoder-fuzz-%d", (int)getpid());
  WriteArchive(VolumePath, method, exponent, origSize, data + 5, size - 5);

  ErrorCode = 0;
  DataLeft = 0;
  memset(&Header, 0, sizeof Header);
  if (OpenArchive(true, 0)) {
    DictExponent = exponent;
    BeginDecoding();
    if (ReadHeader()) {
      StartFile();
      u64 total = 0;
      for (;;) {
        i32 n = DecodeChunk(Chunk, kChunkSize);
        if (n < 0 || n > kChunkSize) abort();
        total += (u64)n;
        if (n == 0 || ErrorCode != 0) break;
      }
      if (total > origSize) abort();
    }
    EndDecoding();
    FileClose(ArchiveHandle);
    ArchiveHandle = nullptr;
  }
  unlink(VolumePath);
  return 0;
}

// Test-side writers for archives: block headers with their check values and
// temporary archive files. Independent of the builder so the reader is tested
// against the format itself.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/block_header.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_layout.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "platform/file_io.h"

// Kept apart from the builder's own writers of the same names.
namespace fixture {

typedef std::vector<u8> Bytes;

inline void InitCrcTable() { BuildCrcTable(); }

inline u32 CrcOf(const Bytes& b) {
  u32 reg = 0xFFFFFFFFu;
  UpdateCrc(b.data(), (i32)b.size(), reg);
  return reg;
}

inline void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }
inline void AppendLe(Bytes& to, u64 v, int width) {
  for (int i = 0; i < width; i++) to.push_back((u8)(v >> (8 * i)));
}

// A header from its type, flags and body (everything after the flags).
inline Bytes MakeHeader(u8 type, u16 flags, const Bytes& body) {
  Bytes rest;
  rest.push_back(type);
  AppendLe(rest, flags, 2);
  Append(rest, body);
  Bytes h;
  u32 crc = CrcOf(rest);
  AppendLe(h, crc & 0xFFFF, 2);
  AppendLe(h, rest.size(), 2);
  Append(h, rest);
  return h;
}

inline Bytes MainHeaderBytes(u16 flags = 0, const char* marker = "**QRX**") {
  return MakeHeader(kTypeMain, flags, Bytes(marker, marker + 7));
}

struct FileEntry {
  std::string name = "a.txt";
  u64 addSize = 0;
  u64 origSize = 0;
  u32 time = 0x5A2B3C4D;
  u32 attr = 0x20;
  u32 crc = 0;
  u8 method = 1;
  u16 params = 0;
  u16 flags = 0;
  bool narrow = false;  // 32-bit size fields, type 1
};

inline Bytes FileHeaderBytes(const FileEntry& e) {
  Bytes body;
  int width = e.narrow ? 4 : 8;
  AppendLe(body, e.addSize, width);
  AppendLe(body, e.origSize, width);
  AppendLe(body, e.time, 4);
  AppendLe(body, e.attr, 4);
  AppendLe(body, e.crc, 4);
  body.push_back(e.method);
  body.push_back(0);
  AppendLe(body, e.params, 2);
  AppendLe(body, 0, 2);
  AppendLe(body, e.name.size(), 2);
  body.insert(body.end(), e.name.begin(), e.name.end());
  u16 flags = (u16)(e.flags | FlagAddSize | (e.narrow ? 0 : FlagWideSizes));
  return MakeHeader(e.narrow ? kTypeFile32 : kTypeFile, flags, body);
}

// A reader of a test's own, every field zero as a run starts.
inline std::unique_ptr<TArchiveReader> NewReader() {
  InitCrcTable();
  return std::unique_ptr<TArchiveReader>(new TArchiveReader());
}

// A temporary file holding the bytes; the reader's VolumePath names it while
// it lives, and the reader's file is closed with it.
class TempArchive {
 public:
  TempArchive(TArchiveReader& reader, const Bytes& bytes) : reader_(reader) {
    char tmpl[] = "/tmp/qx-archive-XXXXXX";
    int fd = mkstemp(tmpl);
    path_ = tmpl;
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size()) abort();
    close(fd);
    SetVolumePath(reader_, path_.c_str());
  }
  ~TempArchive() {
    CloseArchive(reader_);
    unlink(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  TArchiveReader& reader_;
  std::string path_;
};

// The reader as a fresh run finds it: its file closed, every field zero.
inline void ResetArchiveState(TArchiveReader& reader) {
  InitCrcTable();
  CloseArchive(reader);
  reader = TArchiveReader();
}

}  // namespace fixture

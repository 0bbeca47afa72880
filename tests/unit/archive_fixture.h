// Test-side writers for archives: block headers with their check values, a
// bit writer in the decoder's bit order, and LZ77 blocks with uniform code
// widths. Independent of the builder so the reader is tested against the
// format itself.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/block_header.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_layout.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "decode/huffman.h"
#include "platform/file_io.h"

typedef std::vector<u8> Bytes;

inline void InitCrcTable() {
  static u32 table[257];
  CrcTable = table;
  BuildCrcTable();
}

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

// A temporary file holding the bytes; VolumePath names it while it lives.
class TempArchive {
 public:
  explicit TempArchive(const Bytes& bytes) {
    char tmpl[] = "/tmp/qx-archive-XXXXXX";
    int fd = mkstemp(tmpl);
    path_ = tmpl;
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size()) abort();
    close(fd);
    snprintf(VolumePath, sizeof VolumePath, "%s", path_.c_str());
  }
  ~TempArchive() {
    if (ArchiveHandle) FileClose(ArchiveHandle);
    ArchiveHandle = nullptr;
    unlink(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Fresh archive state, as a run starts.
inline void ResetArchiveState() {
  InitCrcTable();
  ErrorCode = 0;
  AcceptSfxMarker = 0;
  DataLeft = 0;
  memset(&Header, 0, sizeof Header);
}

// Bits in the decoder's order: 32-bit little-endian words filled from bit 31 down.
class BitWriter {
 public:
  void Put(u32 value, int n) {
    for (int i = n - 1; i >= 0; i--) PutBit((value >> i) & 1);
  }
  void PutBit(u32 bit) {
    if (used_ % 32 == 0) words_.push_back(0);
    if (bit) words_.back() |= 1u << (31 - used_ % 32);
    used_++;
  }
  Bytes Data() const {
    Bytes b;
    for (u32 w : words_) AppendLe(b, w, 4);
    return b;
  }
  size_t BitCount() const { return used_; }

 private:
  std::vector<u32> words_;
  size_t used_ = 0;
};

// The code of each symbol as the decoder's table assigns it.
struct CodeBook {
  std::vector<u32> code;
  std::vector<int> width;
};

inline CodeBook CodesFor(const std::vector<u16>& widths, int w) {
  std::vector<u16> table((size_t)1 << w, 0xFFFF);
  std::vector<u16> copy(widths);
  copy.push_back(0);
  EXPECT_TRUE(MakeDecodeTable(w, (i32)widths.size() - 1, copy.data(), table.data()));
  CodeBook book;
  book.code.assign(widths.size(), 0);
  book.width.assign(widths.begin(), widths.end());
  for (size_t i = table.size(); i-- > 0;)
    if (table[i] != 0xFFFF) book.code[table[i]] = (u32)(i >> (w - widths[table[i]]));
  return book;
}

// Sends widths (each 1..14 or 0) in the transmitted form: low 0, up 15, all
// sixteen width codes 4 bits long, each width as its difference modulo 15.
inline void PutWidths(BitWriter& out, const std::vector<u16>& widths) {
  out.Put((u32)widths.size() - 1, 9);
  out.Put(0, 4);
  out.Put(15, 4);
  std::vector<u16> codeWidths(16, 4);
  for (int k = 0; k < 16; k++) out.Put(4, 3);
  CodeBook book = CodesFor(codeWidths, 7);
  int prev = 0;
  for (u16 wd : widths) {
    int c = ((int)wd - prev + 15) % 15;
    out.Put(book.code[c], 4);
    prev = wd;
  }
}

// LZ77 block writer with every main symbol 9 bits and every length symbol 8 bits.
class LzWriter {
 public:
  LzWriter() : mainBook_(CodesFor(std::vector<u16>(284, 9), 11)), lengthBook_(CodesFor(std::vector<u16>(255, 8), 11)) {}

  // Each block: tables, the symbol count, the symbols.
  void Block(const std::vector<std::vector<u32>>& symbols) {
    PutWidths(out_, std::vector<u16>(284, 9));
    PutWidths(out_, std::vector<u16>(255, 8));
    out_.Put((u32)symbols.size(), 15);
    for (const auto& s : symbols) {
      out_.Put(mainBook_.code[s[0]], 9);
      for (size_t i = 1; i + 1 < s.size(); i += 2) out_.Put(s[i], (int)s[i + 1]);
    }
  }

  // Symbol descriptions for Block: main symbol, then (value, bits) pairs.
  static std::vector<u32> Literal(u8 b) { return {b}; }
  std::vector<u32> NewDist(u32 v, int length) const {
    int base = v <= 255 ? 2 : v <= 8191 ? 3 : 4;
    std::vector<u32> s;
    if (v <= 1) {
      s = {260 + v};
    } else {
      int b = 0;
      while ((v >> b) > 1) b++;
      b += 1;  // significant bits
      s = {(u32)(260 + b), v - (1u << (b - 1)), (u32)(b - 1)};
    }
    s.push_back(lengthBook_.code[length - base]);
    s.push_back(8);
    return s;
  }
  std::vector<u32> Recent(int k, int length) const {
    int base = k <= 1 ? 2 : 3;
    return {(u32)(256 + k), lengthBook_.code[length - base], 8};
  }
  static std::vector<u32> ModeChange(u32 mode) { return {283, mode, 8}; }

  BitWriter& Out() { return out_; }
  Bytes Data() const { return out_.Data(); }

 private:
  BitWriter out_;
  CodeBook mainBook_, lengthBook_;
};

// Test-side writers for packed data: a bit writer in the decoder's bit order
// and LZ77 blocks with uniform code widths, and runs of entries decoded in
// memory. Independent of the compressor and of the archive.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/crc32.h"
#include "decode/decoder.h"
#include "decode/huffman.h"

// Kept apart from the builder's own writers of the same names.
namespace fixture {

typedef std::vector<u8> Bytes;

inline void AppendLe(Bytes& to, u64 v, int width) {
  for (int i = 0; i < width; i++) to.push_back((u8)(v >> (8 * i)));
}

inline u32 CrcOf(const Bytes& b) {
  u32 reg = 0xFFFFFFFFu;
  UpdateCrc(b.data(), (i32)b.size(), reg);
  return reg;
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
  THuffmanWork work;
  EXPECT_TRUE(MakeDecodeTable(work, w, (i32)widths.size() - 1, copy.data(), table.data()));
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
  // The count sent is the number of symbols unless given (0 lets the block's
  // tables serve to the end of the entry).
  void Block(const std::vector<std::vector<u32>>& symbols, int count = -1) {
    PutWidths(out_, std::vector<u16>(284, 9));
    PutWidths(out_, std::vector<u16>(255, 8));
    out_.Put(count < 0 ? (u32)symbols.size() : (u32)count, 15);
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

// One entry of a run: method, unpacked size and packed bytes; expected is
// what it should decode to (its CRC is the one to compare).
struct Entry {
  u8 method;
  u64 origSize;
  Bytes packed;
  Bytes expected;
};

inline Entry EntryOf(u8 method, u64 origSize, const Bytes& packed, const Bytes& expected = Bytes()) {
  return Entry{method, origSize, packed, expected};
}

// LZ77 symbols together with the bytes they stand for, worked out byte by byte.
class LzScript {
 public:
  void Literals(const Bytes& bytes) {
    for (u8 b : bytes) {
      Push(LzWriter::Literal(b));
      out_.push_back(b);
    }
  }
  void Literals(const char* text) { Literals(Bytes(text, text + strlen(text))); }
  // A match with a new distance value v (copy from v + 1 back).
  void Match(u32 v, int length) {
    Push(writer_.NewDist(v, length));
    Copy(v + 1, length);
  }
  // A match with recent distance k, which the caller knows to be distance.
  void Recent(int k, int length, u32 distance) {
    Push(writer_.Recent(k, length));
    Copy(distance, length);
  }
  void Raw(const std::vector<u32>& symbol) { Push(symbol); }
  void EndBlock() {
    writer_.Block(block_);
    block_.clear();
  }
  // The symbols still to come form one last block whose count is sent as 0.
  Bytes PackedWithZeroCount() {
    writer_.Block(block_, 0);
    block_.clear();
    return Packed();
  }
  Bytes Packed() {
    if (!block_.empty()) EndBlock();
    Bytes data = writer_.Data();
    data.resize(data.size() + 8);  // the decoder may look one word ahead
    return data;
  }
  const Bytes& Out() const { return out_; }
  size_t BlockSize() const { return block_.size(); }
  // From here on the current block takes any number of symbols (for a last
  // block sent with the count 0).
  void OpenEndedBlock() { open_ = true; }

 private:
  void Push(const std::vector<u32>& symbol) {
    if (block_.size() == 32767 && !open_) EndBlock();  // the count has 15 bits
    block_.push_back(symbol);
  }
  void Copy(u32 distance, int length) {
    // Before the first byte of a run the dictionary holds zeros.
    for (int i = 0; i < length; i++)
      out_.push_back(out_.size() >= distance ? out_[out_.size() - distance] : 0);
  }
  LzWriter writer_;
  std::vector<std::vector<u32>> block_;
  bool open_ = false;
  Bytes out_;
};

struct DecodedEntry {
  Bytes bytes;
  bool crcMatches;
  u16 error;
};

// A decoder of its own for each test (it is too large for the stack).
inline std::unique_ptr<TDecoder> NewDecoder() { return std::unique_ptr<TDecoder>(new TDecoder()); }

// Decodes the entries in one run, as the extraction does, from memory.
inline std::vector<DecodedEntry> DecodeRun(const std::vector<Entry>& entries, i32 exponent,
                                           TDecoder* keep = nullptr) {
  std::unique_ptr<TDecoder> own;
  TDecoder* d = keep;
  if (!d) {
    own = NewDecoder();
    d = own.get();
  }
  std::vector<DecodedEntry> out;
  BeginDecoding(*d, exponent);
  static u8 buffer[kChunkSize];
  for (const Entry& entry : entries) {
    MemorySource source(entry.packed.data(), entry.packed.size());
    StartFile(*d, entry.method, entry.origSize, &source);
    DecodedEntry e;
    for (;;) {
      i32 n = DecodeChunk(*d, buffer, kChunkSize);
      e.bytes.insert(e.bytes.end(), buffer, buffer + n);
      if (n == 0 || d->Error != 0) break;
    }
    e.crcMatches = d->FileCrcReg == CrcOf(entry.expected);
    e.error = d->Error;
    out.push_back(e);
    if (d->Error) break;
  }
  if (!keep) EndDecoding(*d);
  return out;
}

}  // namespace fixture

// Method 2's modes from hand-made streams: the call and delta filters, sound
// and picture segments between LZ77 ones, and the ways damaged data must end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "decode/lz_decoder.h"
#include "decode/mode_bits.h"
#include "decode/mode_change.h"
#include "decode/predictor_tables.h"
#include "decode/sound_decoder.h"
#include "decode_fixture.h"

using namespace fixture;

namespace {

// Bits to send after a symbol, as the (value, width) pairs a symbol
// description of LzWriter::Block carries.
class Bits {
 public:
  Bits& Put(u32 value, int width) {
    pairs_.push_back({value, width});
    return *this;
  }
  Bits& Put(const Bits& more) {
    pairs_.insert(pairs_.end(), more.pairs_.begin(), more.pairs_.end());
    return *this;
  }
  // k low bits, then a 1 bit for every 2^k above them, then a 0 bit.
  Bits& Number(u32 v, int k) {
    Put(k ? v & ((1u << k) - 1) : 0, k);
    for (u32 ones = v >> k; ones > 0; ones--) Put(1, 1);
    return Put(0, 1);
  }
  // A width table in its transmitted form (as PutWidths sends it).
  Bits& Widths(const std::vector<u16>& widths) {
    BitWriter w;
    PutWidths(w, widths);
    Bytes data = w.Data();
    for (size_t i = 0; i < w.BitCount(); i++) {
      u32 word = (u32)data[i / 32 * 4] | (u32)data[i / 32 * 4 + 1] << 8 | (u32)data[i / 32 * 4 + 2] << 16 |
                 (u32)data[i / 32 * 4 + 3] << 24;
      Put((word >> (31 - i % 32)) & 1, 1);
    }
    return *this;
  }
  // The LZ77 mode-change symbol followed by these bits.
  std::vector<u32> AfterModeChange() const {
    std::vector<u32> s = {283};
    for (auto& p : pairs_) {
      s.push_back(p.first);
      s.push_back((u32)p.second);
    }
    return s;
  }

 private:
  std::vector<std::pair<u32, int>> pairs_;
};

Bits ToMode(u32 mode) { return Bits().Put(mode, 8); }
Bits ToDelta(u32 distance, u32 length) { return Bits().Put(1, 8).Put(distance, 8).Put(length, 17); }
Bits ToCalls(u32 setting) { return Bits().Put(2, 8).Put(setting, 8); }

// One method-2 entry decoded in chunks of the given size.
Bytes DecodeMethod2(const Bytes& packed, size_t origSize, i32 chunk = kChunkSize, u16* error = nullptr) {
  std::unique_ptr<TDecoder> d = NewDecoder();
  BeginDecoding(*d, 12);
  MemorySource source(packed.data(), packed.size());
  StartFile(*d, 2, origSize, &source);
  Bytes out;
  std::vector<u8> buffer((size_t)chunk);
  for (int turns = 0; turns < 100000; turns++) {
    i32 n = DecodeChunk(*d, buffer.data(), chunk);
    EXPECT_LE(n, chunk);
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    if (n == 0 || d->Error) break;
  }
  if (error) *error = d->Error;
  EndDecoding(*d);
  return out;
}

Bytes Text(const char* s) { return Bytes(s, s + strlen(s)); }
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same bytes whatever the chunk size: held bytes and segment ends must
// not depend on where a chunk ends.
void ExpectDecodes(const Bytes& packed, const Bytes& expected) {
  for (i32 chunk : {kChunkSize, 1000, 300, 264}) {
    SCOPED_TRACE(chunk);
    Bytes out = DecodeMethod2(packed, expected.size(), chunk);
    ASSERT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected);
  }
}

// ---- the call filter

TEST(CallFilter, WorkedExamples) {
  struct Case {
    const char* what;
    size_t before;  // plain bytes before the change (the output position)
    u32 setting;
    Bytes sent, delivered;
  } cases[] = {
      {"setting 0: 16 bits after E8", 0x1000, 0, {0xE8, 0x34, 0x12}, {0xE8, 0x34, 0x02}},
      {"setting 1: 32 bits after E8", 0x10, 1, {0xE8, 0x00, 0x10, 0x00, 0x00}, {0xE8, 0xF0, 0x0F, 0x00, 0x00}},
      {"E9 takes 16 bits with setting 1", 0x10, 1, {0xE9, 0x00, 0x10, 0x77}, {0xE9, 0xF0, 0x0F, 0x77}},
      {"addresses wrap below zero", 2, 1, {0xE8, 0x01, 0x00, 0x00, 0x00}, {0xE8, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"bytes after a translated address are not opcodes", 0, 0, {0xE8, 0xE8, 0xE9}, {0xE8, 0xE8, 0xE9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LzScript s;
    Bytes plain(c.before, 'x');
    s.Literals(plain);
    s.Raw(ToCalls(c.setting).AfterModeChange());
    s.Literals(c.sent);
    s.Literals("tail!");  // four more bytes, so nothing is left at the end
    Bytes expected = Concat(Concat(plain, c.delivered), Text("tail!"));
    ExpectDecodes(s.Packed(), expected);
  }
}

// The filter as a plain scan over the segment: an opcode with at least four
// bytes after it in the entry has its address turned from absolute back.
Bytes Unfilter(Bytes b, size_t from, u32 setting) {
  for (size_t i = from; i + 4 < b.size();) {
    int width = b[i] == 0xE8 && setting ? 4 : (b[i] == 0xE8 || b[i] == 0xE9) ? 2 : 0;
    if (!width) {
      i++;
      continue;
    }
    u32 word = 0;
    for (int k = 0; k < width; k++) word |= (u32)b[i + 1 + k] << (8 * k);
    word -= (u32)i;
    for (int k = 0; k < width; k++) b[i + 1 + k] = (u8)(word >> (8 * k));
    i += 1 + width;
  }
  return b;
}

TEST(CallFilter, OpcodesAcrossChunkEndsAndAtTheEntryEnd) {
  // Dense opcodes with matches between them, so steps end anywhere; the last
  // bytes are E8 xx: held back at first, they must still be delivered.
  for (u32 setting : {0u, 1u}) {
    SCOPED_TRACE(setting);
    LzScript s;
    s.Raw(ToCalls(setting).AfterModeChange());
    for (int i = 0; i < 6000; i++) {
      u8 b = (u8)(i * 37 >> 3);
      s.Literals(Bytes{(u8)(i % 7 == 0 ? 0xE8 : i % 11 == 0 ? 0xE9 : b)});
      if (i % 50 == 49) s.Match(99, 30);
    }
    s.Literals(Bytes{0xE8, 0x12});
    ExpectDecodes(s.Packed(), Unfilter(s.Out(), 0, setting));
  }
}

TEST(CallFilter, SparseOpcodesAmongLookalikeBytes) {
  // Long stretches without an opcode are passed over eight bytes at a time:
  // bytes one bit away from 0xE8/0xE9 must not count as opcodes, and an
  // opcode at any place of such a stretch, or near the entry's end, must.
  const u8 lookalikes[] = {0xE0, 0xEA, 0xEC, 0x68, 0x69, 0xF8, 0xC8, 0xA9, 0x00, 0xFF};
  for (u32 setting : {0u, 1u}) {
    SCOPED_TRACE(setting);
    std::mt19937 rng(setting + 5);
    LzScript s;
    s.Raw(ToCalls(setting).AfterModeChange());
    for (int i = 0; i < 3000; i++) {
      bool opcode = rng() % 23 == 0;
      s.Literals(Bytes{opcode ? (u8)(0xE8 + rng() % 2) : lookalikes[rng() % 10]});
    }
    s.Literals(Bytes{0xEA, 0xE8, 1, 2, 3, 0xE9, 4});
    ExpectDecodes(s.Packed(), Unfilter(s.Out(), 0, setting));
  }
}

TEST(CallFilter, HeldBytesGoOutBeforeADeltaOrSoundSegment) {
  // E8 then one byte ends the filtered segment; the next mode must not swallow them.
  LzScript s;
  s.Raw(ToCalls(1).AfterModeChange());
  s.Literals(Bytes{'a', 0xE8, 0x05});
  s.Raw(ToDelta(1, 2).AfterModeChange());
  s.Literals(Bytes{1, 1});
  s.Raw(ToMode(0).AfterModeChange());
  s.Literals("z");
  ExpectDecodes(s.Packed(), Bytes{'a', 0xE8, 0x05, 1, 2, 'z'});
}

// ---- the delta filter

TEST(DeltaFilter, WorkedExampleAndTheSumCarriedToTheNextBlock) {
  LzScript s;
  s.Literals("<");
  s.Raw(ToDelta(3, 9).AfterModeChange());
  s.Literals(Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3});
  s.Raw(ToDelta(2, 4).AfterModeChange());  // straight into a second block
  s.Literals(Bytes{0, 1, 1, 1});  // sums continue from 18: 18,19,20,21 -> rows 18 19 | 20 21
  s.Raw(ToMode(0).AfterModeChange());
  s.Literals(">");
  ExpectDecodes(s.Packed(), Bytes{'<', 1, 5, 12, 2, 7, 15, 3, 9, 18, 18, 20, 19, 21, '>'});
}

TEST(DeltaFilter, LongBlockOfRecordsAcrossChunks) {
  // 40000 bytes of 4-byte records: byte r of record j is j * (r + 1).
  const int records = 10000;
  Bytes recordsOut;
  for (int j = 0; j < records; j++)
    for (int r = 0; r < 4; r++) recordsOut.push_back((u8)(j * (r + 1)));
  Bytes rows;  // row r = byte r of every record, as deltas along the rows
  u8 acc = 0;
  for (int r = 0; r < 4; r++)
    for (int j = 0; j < records; j++) {
      u8 b = recordsOut[(size_t)j * 4 + r];
      rows.push_back((u8)(b - acc));
      acc = b;
    }
  LzScript s;
  s.Raw(ToDelta(4, (u32)rows.size()).AfterModeChange());
  s.Literals(rows);
  ExpectDecodes(s.Packed(), recordsOut);
}

TEST(DeltaFilter, BlocksThatCannotBeCompletedEndTheEntry) {
  struct Case {
    const char* what;
    u32 distance, length;
    Bytes sent, delivered;
    size_t origSize;
  } cases[] = {
      {"length above 65536", 1, 65537, {1, 2, 3}, {}, 3},
      {"the data ends before the block is full", 1, 10, {1, 2, 3}, {}, 3},
      {"distance 0 delivers the block unchanged", 0, 3, {7, 8, 9}, {7, 8, 9}, 3},
      {"a block shorter than its distance is unchanged", 5, 3, {7, 8, 9}, {7, 8, 9}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LzScript s;
    s.Raw(ToDelta(c.distance, c.length).AfterModeChange());
    s.Literals(c.sent);
    Bytes out = DecodeMethod2(s.Packed(), c.origSize);
    EXPECT_TRUE(out == c.delivered) << out.size();
  }
}

// ---- sound

// Sound tables: the channel's first two tables send every symbol in 9 and 10
// bits, its third 9 bits for symbols below 256 and 10 above, so a symbol
// read from the wrong table comes out wrong.
std::vector<u16> SoundWidths(int t) {
  if (t % 3 == 0) return std::vector<u16>(289, 9);
  if (t % 3 == 1) return std::vector<u16>(289, 10);
  std::vector<u16> w(289, 9);
  for (int s = 256; s < 289; s++) w[s] = 10;
  return w;
}

class SoundStream {
 public:
  explicit SoundStream(int mode) : mode_(mode), tables_(mode == 3 ? 3 : mode == 4 ? 6 : 9) {
    for (int t = 0; t < tables_; t++) books_.push_back(CodesFor(SoundWidths(t), 10));
  }
  // Symbol s from table t of the channel's three (0 low, 1 high, 2 after a run).
  SoundStream& Sym(int channel, int t, u32 s) {
    symbols_.push_back({3 * channel + t, s});
    return *this;
  }
  // The mode change into sound, the tables, the count and the symbols, then
  // the change to `next`.
  std::vector<u32> Segment(u32 next) {
    Sym(0, 0, 288);
    Bits b = ToMode((u32)mode_);
    for (int t = 0; t < tables_; t++) b.Widths(SoundWidths(t));
    b.Put((u32)symbols_.size(), 15);
    for (auto& s : symbols_) {
      const CodeBook& book = books_[(size_t)s.first];
      b.Put(book.code[s.second], book.width[s.second]);
    }
    b.Put(next, 8);
    return b.AfterModeChange();
  }

 private:
  int mode_, tables_;
  std::vector<CodeBook> books_;
  std::vector<std::pair<int, u32>> symbols_;
};

// Residual values: symbol 32 + v sends v; v = 2k is +k, v = 2k + 1 is -(k + 1).
TEST(Sound, MonoResidualsAndRunsOfZeros) {
  // All weights start at 0 and both error sums agree, so for the first 32
  // bytes each byte is the last one plus its residual.
  SoundStream snd(3);
  snd.Sym(0, 0, 32 + 2)   // +1
      .Sym(0, 0, 0)       // one zero
      .Sym(0, 2, 5)       // after a run: the symbol itself, 5 = -3
      .Sym(0, 0, 32 + 1)  // -1
      .Sym(0, 0, 1)       // two zeros
      .Sym(0, 2, 0);      // 0 = 0
  LzScript s;
  s.Literals("[");
  s.Raw(snd.Segment(0));
  s.Literals("]");
  ExpectDecodes(s.Packed(), Bytes{'[', 1, 1, 254, 253, 253, 253, 253, ']'});
}

TEST(Sound, ALargeAverageMovesTheChannelToItsSecondTable) {
  SoundStream snd(3);
  snd.Sym(0, 0, 32 + 100)  // +50; the average 100 is above 40
      .Sym(0, 1, 32 + 4)   // +2, from the second table
      .Sym(0, 1, 32 + 0)   // the average is 91: still high
      .Sym(0, 1, 32 + 0);
  LzScript s;
  s.Raw(snd.Segment(0));
  ExpectDecodes(s.Packed(), Bytes{50, 52, 52, 52});
}

TEST(Sound, ChannelLayouts) {
  struct Case {
    int mode;
    std::vector<int> channelOf;  // by byte position mod 4
  } cases[] = {{4, {0, 1, 0, 1}}, {5, {0, 1, 0, 2}}, {6, {1, 0, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each channel adds its own step (1, 3, 5) to its own last byte.
    const u32 step[3] = {1, 3, 5};
    SoundStream snd(c.mode);
    Bytes expected;
    u8 last[3] = {0, 0, 0};
    for (int i = 0; i < 8; i++) {
      int ch = c.channelOf[(size_t)i % 4];
      snd.Sym(ch, 0, 32 + 2 * step[ch]);
      last[ch] = (u8)(last[ch] + step[ch]);
      expected.push_back(last[ch]);
    }
    LzScript s;
    s.Raw(snd.Segment(0));
    s.Literals("end");
    ExpectDecodes(s.Packed(), Concat(expected, Text("end")));
  }
}

TEST(Sound, DecodesWholeGroupsOfFourPerCall) {
  SoundStream snd(4);
  for (int i = 0; i < 12; i++) snd.Sym(i % 2, 0, 32 + 2);
  LzScript s;
  s.Raw(snd.Segment(0));
  Bytes packed = s.Packed();
  MemorySource source(packed.data(), packed.size());
  // The LZ77 step and the sound decoder on their own, each with a bit input,
  // a dictionary where it needs one and its own state.
  auto in = std::make_unique<TBitInput>();
  StartBitInput(*in, &source);
  Bytes window(4096);
  TDictionary dict{window.data(), 4096, 4095, 0};
  auto lz = std::make_unique<TLzState>();
  StartLz(*lz);
  i64 remaining = 12;
  u8 buffer[300];
  bool modeChange = false;
  EXPECT_EQ(LzDecodeTo(*lz, *in, dict, remaining, buffer, 300, modeChange), 0);  // the change comes first
  ASSERT_TRUE(modeChange);
  TModeRequest request{};
  ReadModeChange(*in, request);
  EXPECT_EQ(request.RequestedMode, 4);

  TPredictorTables aux;
  BuildPredictorTables(aux);
  auto sound = std::make_unique<TSoundState>();
  StartSound(*sound, 4);
  modeChange = false;
  EXPECT_EQ(DecodeSound(*sound, aux, *in, remaining, buffer, 10, modeChange), 8);
  EXPECT_EQ(Bytes(buffer, buffer + 8), Bytes({1, 1, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(remaining, 4);
  EXPECT_FALSE(modeChange);
}

// ---- picture

// The change into picture mode with its width and planes.
Bits ToPicture(u32 width, u32 planes) { return ToMode(7).Number(width, 12).Number(planes, 2); }

TEST(Picture, OnePlaneRowsWithAdaptingPredictors) {
  // Worked by hand. Row 1: the context of pixel 0 is 0 and predicts 0; pixel
  // 1 sees its left neighbour 5 (context 2) and still predicts "above" (0);
  // after it, "left" costs least in context 2, so pixel 2 is predicted 5.
  // Row 2 reads row 1 above. Each residual is a number of 3 low bits.
  Bits b = ToPicture(3, 1);
  b.Put(1, 1).Number(10, 3).Number(10, 3).Number(2, 3);  // +5 +5 +1
  b.Put(1, 1).Number(0, 3).Number(0, 3).Number(2, 3);    // 5 5 then 6 + 1
  b.Put(0, 1).Put(0, 8);                                 // back to LZ77
  LzScript s;
  s.Literals("<");
  s.Raw(b.AfterModeChange());
  s.Literals(">");
  ExpectDecodes(s.Packed(), Bytes{'<', 5, 5, 6, 5, 5, 7, '>'});
}

TEST(Picture, PlaneModesOfLaterPlanes) {
  // Three planes of one pixel: plane 0 has no mode bits; plane 1 (mode 1)
  // is sent as its difference to plane 0 plus 0x80, plane 2 (mode 2) as its
  // difference to 11/16 of plane 1 plus 0x80.
  Bits b = ToPicture(3, 3);
  b.Put(1, 1);
  b.Number(20, 3);                // plane 0: 10
  b.Put(1, 2).Number(4, 3);       // plane 1: 0x80 + 2 -> 10 + 2 = 12
  b.Put(2, 2).Number(10, 2);      // plane 2: 0x80 + 5 -> (12 * 11 >> 4) + 5 = 13
  b.Put(0, 1).Put(0, 8);
  LzScript s;
  s.Raw(b.AfterModeChange());
  ExpectDecodes(s.Packed(), Bytes{10, 12, 13});
}

TEST(Picture, ARowPastTheEntryEndIsCut) {
  Bits b = ToPicture(3, 1);
  b.Put(1, 1).Number(10, 3).Number(10, 3).Number(2, 3);
  LzScript s;
  s.Literals("<");
  s.Raw(b.AfterModeChange());
  Bytes packed = s.Packed();
  for (i32 chunk : {kChunkSize, 264}) {
    Bytes out = DecodeMethod2(packed, 3, chunk);
    EXPECT_EQ(out, Bytes({'<', 5, 5}));
  }
}

TEST(Picture, PictureSegmentsOneAfterAnother) {
  // Every change into the mode starts afresh: line buffers and contexts.
  Bits row = Bits().Put(1, 1).Number(10, 3).Number(10, 3).Number(2, 3);
  LzScript s;
  for (int k = 0; k < 3; k++) {
    Bits b = ToPicture(3, 1);
    b.Put(row).Put(0, 1).Put(0, 8);
    s.Raw(b.AfterModeChange());
  }
  s.Raw(ToPicture(600, 2).Put(0, 1).Put(0, 8).AfterModeChange());  // wider, no rows
  s.Raw(ToPicture(3, 1).Put(row).Put(0, 1).Put(0, 8).AfterModeChange());
  ExpectDecodes(s.Packed(), Bytes{5, 5, 6, 5, 5, 6, 5, 5, 6, 5, 5, 6});
}

TEST(Picture, RowsOfAnEarlierPictureLeaveNothingBehind) {
  // A picture whose rows lie elsewhere in the line buffers than those of the
  // picture before still starts from zero rows: each decodes as it does alone.
  Bits narrow = ToPicture(3, 1).Put(1, 1).Number(10, 3).Number(10, 3).Number(2, 3).Put(0, 1).Put(0, 8);
  Bits wide = ToPicture(5, 2);
  for (int r = 0; r < 2; r++) {
    wide.Put(1, 1).Number(14, 3).Number(6, 3).Number(30, 3);  // plane 0
    wide.Put(0, 2).Number(9, 3).Number(21, 3);                 // plane 1, as it is
  }
  wide.Put(0, 1).Put(0, 8);
  auto alone = [](const Bits& b, size_t size) {
    LzScript s;
    s.Raw(b.AfterModeChange());
    return DecodeMethod2(s.Packed(), size);
  };
  Bytes narrowAlone = alone(narrow, 3), wideAlone = alone(wide, 10);
  EXPECT_EQ(narrowAlone, Bytes({5, 5, 6}));
  for (bool wideFirst : {false, true}) {
    LzScript s;
    s.Raw((wideFirst ? wide : narrow).AfterModeChange());
    s.Raw((wideFirst ? narrow : wide).AfterModeChange());
    Bytes expected = wideFirst ? wideAlone : narrowAlone;
    const Bytes& second = wideFirst ? narrowAlone : wideAlone;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(DecodeMethod2(s.Packed(), 13), expected) << wideFirst;
  }
}

// ---- damaged data

Bits Ones(int n) {
  Bits b;
  for (int i = 0; i < n; i++) b.Put(1, 1);
  return b;
}

TEST(BlockModes, DamagedDataEndsTheEntry) {
  // Each stream runs into the zeros past its end; whatever follows, the
  // entry must end, with no more than its size. Where the data is plainly
  // unusable nothing more is delivered.
  struct Case {
    const char* what;
    Bits change;
    bool nothingMore;
  } cases[] = {
      {"mode 8 delivers nothing", ToMode(8), true},
      {"mode 255 delivers nothing", ToMode(255), true},
      {"a picture row wider than memory allows", ToMode(7).Put(0, 12).Put(Ones(4200)), true},
      {"a picture of width 0", ToPicture(0, 1).Put(Ones(40)), false},
      {"a picture of width 0 and no planes", ToPicture(0, 0).Put(Ones(40)), false},
      {"a picture with many planes", ToPicture(5, 300), false},
      {"sound tables from zeros", ToMode(3), false},
      {"a delta block of length 0", ToDelta(3, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LzScript s;
    s.Literals("ab");
    s.Raw(c.change.AfterModeChange());
    u16 error = 0;
    Bytes out = DecodeMethod2(s.Packed(), 1 << 16, kChunkSize, &error);
    EXPECT_EQ(error, 0);
    ASSERT_GE(out.size(), 2u);
    EXPECT_LE(out.size(), 1u << 16);
    EXPECT_EQ(out[0], 'a');
    if (c.nothingMore) EXPECT_EQ(out.size(), 2u);
  }
}

// The picture loop divides by a table: every sum and count it can meet.
TEST(PredictorTables, DivisionByTableIsExact) {
  TPredictorTables t;
  BuildPredictorTables(t);
  for (u32 n = 1; n < 256; n++) {
    for (u32 s = 0; s < 65536; s++) {
      if (DivideByTable(t, s, n) != s / n) {
        FAIL() << s << " / " << n;
      }
    }
  }
}

// The sound and picture loops read numbers through TModeBits: the same
// values as ReadNumber, and the same moment of running past the end of the
// input, over runs of ones longer than the bit buffer, across window refills
// and beyond the last byte.
TEST(ModeBits, NumbersAsTheBitInputReadsThem) {
  std::mt19937 random(7);
  BitWriter w;
  std::vector<int> widths;
  for (int i = 0; i < 20000; i++) {
    int k = (int)(random() % 9);
    u32 ones = random() % 8 == 0 ? random() % 150 : random() % 4;
    widths.push_back(k);
    w.Put(random() & ((1u << k) - 1), k);
    for (u32 o = 0; o < ones; o++) w.PutBit(1);
    w.PutBit(0);
  }
  for (int o = 0; o < 300; o++) w.PutBit(1);  // runs on past the end
  Bytes packed = w.Data();
  MemorySource plainSource(packed.data(), packed.size()), localSource(packed.data(), packed.size());
  std::unique_ptr<TBitInput> plain(new TBitInput()), local(new TBitInput());
  StartBitInput(*plain, &plainSource);
  StartBitInput(*local, &localSource);
  TModeBits bits(*local);
  for (size_t i = 0; i < widths.size() + 400; i++) {
    int k = widths[i % widths.size()];
    u32 want = ReadNumber(*plain, k);
    u32 got = bits.Number(k);
    ASSERT_EQ(got, want) << "number " << i;
    ASSERT_EQ(bits.Overrun, plain->Overrun) << "number " << i;
  }
  EXPECT_TRUE(bits.Overrun);
  bits.Save();
  EXPECT_EQ(local->BitCount, plain->BitCount);
  EXPECT_EQ(local->BitBuffer, plain->BitBuffer);
}

}  // namespace

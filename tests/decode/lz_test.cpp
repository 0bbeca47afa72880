#include <gtest/gtest.h>

#include <random>

#include "decode/lz_decoder.h"
#include "decode_fixture.h"

using namespace fixture;

namespace {

Bytes Noise(size_t n, u32 seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = (u8)rng();
  return b;
}

// One method-1 entry made from the script, decoded with the given exponent.
DecodedEntry DecodeScript(LzScript& s, i32 exponent = 12, TDecoder* keep = nullptr) {
  std::vector<DecodedEntry> run = DecodeRun({EntryOf(1, s.Out().size(), s.Packed(), s.Out())}, exponent, keep);
  EXPECT_EQ(run.size(), 1u);
  return run.empty() ? DecodedEntry{} : run[0];
}

void ExpectDecodes(LzScript& s, i32 exponent = 12, TDecoder* keep = nullptr) {
  DecodedEntry e = DecodeScript(s, exponent, keep);
  EXPECT_EQ(e.error, 0);
  ASSERT_EQ(e.bytes.size(), s.Out().size());
  EXPECT_TRUE(e.bytes == s.Out());
  EXPECT_TRUE(e.crcMatches);
}

TEST(LzDecode, ShortMatches) {
  struct Case {
    const char* what;
    const char* literals;
    u32 v;
    int length;
    const char* expected;
  } cases[] = {
      {"symbol 261, length symbol 0: 2 bytes from 2 back", "ab", 1, 2, "abab"},
      {"distance 1, length 10 repeats the last byte", "x", 0, 10, "xxxxxxxxxxx"},
      {"overlap repeats the last distance bytes", "abc", 2, 7, "abcabcabca"},
      {"longest match at a short distance", "q", 0, 256, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LzScript s;
    s.Literals(c.literals);
    s.Match(c.v, c.length);
    if (c.expected) EXPECT_EQ(std::string(s.Out().begin(), s.Out().end()), c.expected);
    ExpectDecodes(s);
  }
}

TEST(LzDecode, CopiesFromBeforeTheRunStartReadZeros) {
  // A run first fills the dictionary with noise and frees it; the next run's
  // dictionary must not show that noise to a match reaching before its start.
  LzScript noise;
  noise.Literals(Noise(60000, 7));
  ExpectDecodes(noise, 3);  // a small dictionary comes from the heap, not fresh pages
  LzScript s;
  s.Literals("ab");
  s.Match(999, 6);
  EXPECT_EQ(s.Out(), Bytes({'a', 'b', 0, 0, 0, 0, 0, 0}));
  ExpectDecodes(s, 3);
}

TEST(LzDecode, LengthBaseFollowsTheDistance) {
  struct Case {
    u32 v;
    int base;
  } cases[] = {{255, 2}, {256, 3}, {8191, 3}, {8192, 4}, {100000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    LzScript s;
    s.Literals(Noise(c.v + 1, c.v));
    s.Match(c.v, c.base);  // length symbol 0
    s.Literals("z");
    ExpectDecodes(s, 15);
  }
}

TEST(LzDecode, RecentDistancesMoveToTheFront) {
  const u32 A = 3, B = 5, C = 7, D = 9;
  LzScript s;
  s.Literals(Noise(20, 1));
  for (u32 v : {A, B, C, D}) s.Match(v, 2);
  s.Recent(2, 3, B + 1);  // symbol 258: distance B, base 3
  auto d = NewDecoder();
  ExpectDecodes(s, 12, d.get());
  i32 order[4];
  for (int j = 0; j < 4; j++) order[j] = d->Lz.RecentDist[(d->Lz.RecentIndex - j) & 3];
  EndDecoding(*d);
  EXPECT_EQ(std::vector<i32>(order, order + 4), (std::vector<i32>{B, D, C, A}));

  LzScript t;
  t.Literals(Noise(40, 2));
  for (u32 v : {A, B, C, D}) t.Match(v, 4);
  t.Recent(0, 2, D + 1);  // D stays in front, base 2
  t.Recent(1, 2, C + 1);  // C to the front: C D B A
  t.Recent(3, 3, A + 1);  // A to the front, base 3: A C D B
  t.Recent(3, 5, B + 1);
  ExpectDecodes(t);
}

TEST(LzDecode, MatchesWrapAroundTheDictionaryEnd) {
  LzScript s;
  s.Literals(Noise(1020, 3));
  s.Match(4, 10);  // the destination crosses the end of the 1024-byte dictionary
  s.Match(9, 8);   // the source starts before the end, the destination after it
  s.Match(1000, 257);
  s.Literals("end");
  ExpectDecodes(s, 0);
}

TEST(LzDecode, DictionaryOf1024BytesLimitsEachStep) {
  LzScript s;
  s.Literals(Noise(3000, 4));
  Bytes packed = s.Packed();
  MemorySource source(packed.data(), packed.size());
  auto d = NewDecoder();
  BeginDecoding(*d, 0);
  StartFile(*d, 1, 3000, &source);
  static u8 buffer[kChunkSize];
  EXPECT_EQ(DecodeChunk(*d, buffer, kChunkSize), 765);
  EXPECT_TRUE(Bytes(buffer, buffer + 765) == Bytes(s.Out().begin(), s.Out().begin() + 765));
  EXPECT_EQ(DecodeChunk(*d, buffer, kChunkSize), 765);
  EndDecoding(*d);
}

TEST(LzDecode, EntriesOfARunShareTheDictionary) {
  LzScript first;
  first.Literals("hello, world");
  LzScript second;  // refers 12 bytes back, into the first entry
  second.Raw(LzWriter().NewDist(11, 5));
  const Bytes stored = {'[', 's', 't', 'o', 'r', 'e', 'd', ']'};
  LzScript third;  // refers back into the stored entry
  third.Raw(LzWriter().NewDist(6, 6));
  std::vector<DecodedEntry> run = DecodeRun({EntryOf(1, 12, first.Packed(), first.Out()),
                                             EntryOf(1, 5, second.Packed(), Bytes{'h', 'e', 'l', 'l', 'o'}),
                                             EntryOf(0, stored.size(), stored, stored),
                                             EntryOf(1, 6, third.Packed(), Bytes{'s', 't', 'o', 'r', 'e', 'd'})},
                                            10);
  ASSERT_EQ(run.size(), 4u);
  for (const DecodedEntry& e : run) EXPECT_TRUE(e.crcMatches);
  EXPECT_EQ(std::string(run[1].bytes.begin(), run[1].bytes.end()), "hello");
  EXPECT_EQ(std::string(run[3].bytes.begin(), run[3].bytes.end()), "stored");
}

TEST(LzDecode, EmptyEntriesDeliverNothing) {
  std::vector<DecodedEntry> run = DecodeRun({EntryOf(0, 0, Bytes()), EntryOf(1, 0, Bytes(16, 0))}, 0);
  ASSERT_EQ(run.size(), 2u);
  for (const DecodedEntry& e : run) {
    EXPECT_TRUE(e.bytes.empty());
    EXPECT_TRUE(e.crcMatches);  // the register stays at 0xFFFFFFFF
  }
}

TEST(LzDecode, StoredEntriesComeInWholePieces) {
  Bytes data = Noise(40000, 5);
  MemorySource source(data.data(), data.size());
  auto d = NewDecoder();
  BeginDecoding(*d, 15);
  StartFile(*d, 0, data.size(), &source);
  static u8 buffer[kChunkSize];
  EXPECT_EQ(DecodeChunk(*d, buffer, kChunkSize), 16376);
  EXPECT_EQ(DecodeChunk(*d, buffer, kChunkSize), 16376);
  EXPECT_EQ(DecodeChunk(*d, buffer, kChunkSize), 40000 - 2 * 16376);
  EXPECT_EQ(DecodeChunk(*d, buffer, kChunkSize), 0);
  EXPECT_EQ(d->FileCrcReg, CrcOf(data));
  EXPECT_EQ(memcmp(d->Dict.Bytes + 40000 - 100, data.data() + 40000 - 100, 100), 0);
  EndDecoding(*d);
}

TEST(LzDecode, RandomStreamsMatchTheByteByByteResult) {
  for (i32 exponent : {0, 3, 15}) {
    SCOPED_TRACE(exponent);
    std::mt19937 rng(exponent + 11);
    const u32 dictSize = 1u << (10 + exponent);
    LzScript s;
    while (s.Out().size() < 150000) {
      u32 produced = (u32)s.Out().size();
      if (produced < 2 || rng() % 3 == 0) {
        s.Literals(Bytes{(u8)(rng() % 4 + 'a')});
      } else {
        u32 reach = std::min(produced, dictSize);
        u32 v = rng() % 4 == 0 ? rng() % std::min(reach, 16u) : rng() % reach;
        int base = v <= 255 ? 2 : v <= 8191 ? 3 : 4;
        s.Match(v, base + (int)(rng() % (rng() % 8 == 0 ? 255 : 20)));
      }
      if (s.BlockSize() == 1 + rng() % 3000) s.EndBlock();
    }
    ExpectDecodes(s, exponent);
  }
}

TEST(LzDecode, ChunksLeftInTheDictionaryAreTheSameBytes) {
  // Asked to, the decoder hands out LZ77 output where it lies in the
  // dictionary and copies only what wraps; with a 1 KB dictionary both
  // happen often.
  std::mt19937 rng(17);
  LzScript s;
  while (s.Out().size() < 50000) {
    if (s.Out().size() < 8 || rng() % 2) s.Literals(Bytes{(u8)(rng() % 5)});
    else {
      u32 v = rng() % std::min<u32>((u32)s.Out().size(), 1000);
      s.Match(v, NewDistanceBase(v) + (int)(rng() % 200));
    }
  }
  Bytes packed = s.Packed();
  MemorySource source(packed.data(), packed.size());
  auto d = NewDecoder();
  BeginDecoding(*d, 0);
  StartFile(*d, 1, s.Out().size(), &source);
  static u8 buffer[kChunkSize];
  Bytes got;
  int inPlace = 0, copied = 0;
  for (;;) {
    const u8* bytes = nullptr;
    i32 n = DecodeChunk(*d, buffer, kChunkSize, &bytes);
    if (n == 0) break;
    (bytes == buffer ? copied : inPlace)++;
    got.insert(got.end(), bytes, bytes + n);
  }
  EXPECT_TRUE(got == s.Out());
  EXPECT_EQ(d->FileCrcReg, CrcOf(s.Out()));
  EXPECT_GT(inPlace, 0);
  EXPECT_GT(copied, 0);
  EndDecoding(*d);
}

TEST(LzDecode, TruncatedDataEndsTheEntryShort) {
  // Cut packed data: what it holds decodes as sent, then zeros run out the
  // padding and the entry ends, far short of its announced size, and fails
  // its check value.
  LzScript s;
  s.Literals(Noise(30000, 9));
  Bytes packed = s.Packed();
  packed.resize(packed.size() / 2);
  std::vector<DecodedEntry> run = DecodeRun({EntryOf(1, 10000000, packed, s.Out())}, 12);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_FALSE(run[0].crcMatches);
  EXPECT_LT(run[0].bytes.size(), 2 * s.Out().size());
  ASSERT_GT(run[0].bytes.size(), 10000u);
  EXPECT_TRUE(Bytes(run[0].bytes.begin(), run[0].bytes.begin() + 10000) ==
              Bytes(s.Out().begin(), s.Out().begin() + 10000));
}

TEST(LzDecode, ModeChangeEndsAMethod1Step) {
  LzScript s;
  s.Literals("abc");
  s.Raw(LzWriter::ModeChange(0));
  s.Literals("def");
  DecodedEntry e = DecodeScript(s);
  EXPECT_EQ(std::string(e.bytes.begin(), e.bytes.end()), "abcdef");

  LzScript t;
  t.Raw(LzWriter::ModeChange(0));
  t.Literals("never");
  e = DecodeScript(t);
  EXPECT_TRUE(e.bytes.empty());
  EXPECT_FALSE(e.crcMatches);
}

TEST(LzDecode, Method2DecodesPlainSegmentsAndStopsAtOtherModes) {
  LzScript s;
  s.Literals("plain");
  s.Raw(LzWriter::ModeChange(0));
  s.Literals(" lz77");
  LzScript t;
  t.Literals("head");
  t.Raw({283, 1, 8, 4, 8, 100, 17});  // to the delta mode
  t.Literals("tail");
  std::vector<DecodedEntry> run =
      DecodeRun({EntryOf(2, s.Out().size(), s.Packed(), s.Out()), EntryOf(2, t.Out().size(), t.Packed(), t.Out())}, 12);
  ASSERT_EQ(run.size(), 2u);
  EXPECT_EQ(std::string(run[0].bytes.begin(), run[0].bytes.end()), "plain lz77");
  EXPECT_TRUE(run[0].crcMatches);
  EXPECT_EQ(std::string(run[1].bytes.begin(), run[1].bytes.end()), "head");
  EXPECT_FALSE(run[1].crcMatches);
}

TEST(LzDecode, BadMethodsAndExponentsAreReported) {
  std::vector<DecodedEntry> run = DecodeRun({EntryOf(3, 10, Bytes(10, 0))}, 12);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].error, 132);  // unknown method
  EXPECT_TRUE(run[0].bytes.empty());

  auto d = NewDecoder();
  for (i32 exponent : {-1, 16, 40}) {
    BeginDecoding(*d, exponent);
    EXPECT_EQ(d->Error, 1);  // no dictionary
    static u8 buffer[kChunkSize];
    EXPECT_EQ(DecodeChunk(*d, buffer, kChunkSize), 0);
    EndDecoding(*d);
  }
}

TEST(LzDecode, ABlockCountOfZeroKeepsItsTablesToTheEntryEnd) {
  // The count is only compared with 0 before a symbol is taken, so a block
  // sent with the count 0 decodes with its tables until the entry is complete,
  // however many steps and chunks that takes. Entries of a run each end so.
  std::mt19937 rng(21);
  std::vector<Entry> entries;
  std::vector<Bytes> expected;
  for (int entry = 0; entry < 3; entry++) {
    LzScript s;
    s.Literals("head");
    s.EndBlock();
    s.OpenEndedBlock();
    while (s.Out().size() < 40000u + 20000u * entry) {
      if (rng() % 2) s.Literals(Bytes{(u8)('a' + rng() % 3)});
      else s.Match(rng() % 4, 2 + (int)(rng() % 40));  // inside the entry: it starts with 4 bytes
    }
    expected.push_back(s.Out());
    entries.push_back(EntryOf(1, s.Out().size(), s.PackedWithZeroCount(), s.Out()));
  }
  std::vector<DecodedEntry> run = DecodeRun(entries, 12);
  ASSERT_EQ(run.size(), 3u);
  for (size_t k = 0; k < run.size(); k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(run[k].bytes.size(), expected[k].size());
    EXPECT_TRUE(run[k].bytes == expected[k]);
    EXPECT_TRUE(run[k].crcMatches);
  }
}

TEST(LzDecode, BlocksOfZeroWidthSymbolsDecodeToTheEntrySize) {
  // Packed zeros read as tables whose sole symbol (literal 0) has width 0 and
  // a count of 0: every symbol is a zero byte that takes no bits, up to the
  // unpacked size the header announces.
  std::vector<DecodedEntry> run = DecodeRun({EntryOf(1, 1000000, Bytes(64, 0), Bytes(1000000, 0))}, 12);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].bytes, Bytes(1000000, 0));
  EXPECT_TRUE(run[0].crcMatches);
}

}  // namespace

// Method 2 from the builder's encoders back through the stub's decoder: every
// mode and layout alone and side by side in one entry, the detectors that
// pick them, and the choice between them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

#include "builder/compress/block_writer.h"
#include "builder/compress/call_filter.h"
#include "builder/compress/delta_encoder.h"
#include "builder/compress/mode_choice.h"
#include "builder/compress/picture_encoder.h"
#include "builder/compress/segment_writer.h"
#include "builder/compress/sound_encoder.h"
#include "compress_harness.h"

namespace {

using compress_test::DecoderRun;

void Put(std::vector<uint8_t>& v, uint32_t x, int width) {
  for (int k = 0; k < width; k++) v.push_back((uint8_t)(x >> (8 * k)));
}

// Code-like bytes: calls and jumps to a few dozen targets among filler, with
// opcode bytes right up to the end.
std::vector<uint8_t> CallHeavy(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v;
  while (v.size() + 5 < n) {
    uint32_t r = rng() % 10;
    if (r < 3) {
      uint32_t target = 0x1000 * (rng() % 40);
      v.push_back(0xE8);
      Put(v, target - (uint32_t)v.size() - 4, 4);
    } else if (r == 3) {
      v.push_back(0xE9);
      Put(v, rng() % 200, 2);
    } else {
      static const uint8_t ops[] = {0x8B, 0x45, 0x08, 0x50, 0x83, 0xC4, 0x04, 0x89, 0x55, 0xFC};
      v.push_back(ops[rng() % 10]);
    }
  }
  while (v.size() < n) v.push_back(v.size() % 2 ? 0xE8 : 0xE9);
  return v;
}

// `count` frames; a quiet recording stays within the low bytes of 16 bits.
std::vector<uint8_t> Samples(size_t count, int bits, int channels, uint32_t seed, bool quiet = false) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v;
  for (size_t i = 0; i < count; i++) {
    for (int c = 0; c < channels; c++) {
      // A tone, a little noise, and a stretch of silence.
      bool silent = i % 4000 > 3000;
      double x = silent ? 0 : 0.6 * std::sin((double)i * (0.03 + 0.01 * c)) + 0.02 * ((double)(rng() % 100) / 100 - 0.5);
      if (bits == 8)
        v.push_back(silent ? 128 : (uint8_t)(128 + std::lround(x * 120)));
      else
        Put(v, (uint32_t)(int32_t)(silent ? 0 : std::lround(x * (quiet ? 150 : 30000))), 2);
    }
  }
  return v;
}

std::vector<uint8_t> Wav(int bits, int channels, const std::vector<uint8_t>& samples, bool trailer) {
  std::vector<uint8_t> v;
  auto text = [&](const char* s) { v.insert(v.end(), s, s + 4); };
  text("RIFF");
  Put(v, 0, 4);
  text("WAVE");
  text("fmt ");
  Put(v, 16, 4);
  Put(v, 1, 2);
  Put(v, (uint32_t)channels, 2);
  Put(v, 22050, 4);
  Put(v, (uint32_t)(22050 * channels * bits / 8), 4);
  Put(v, (uint32_t)(channels * bits / 8), 2);
  Put(v, (uint32_t)bits, 2);
  text("data");
  Put(v, (uint32_t)samples.size(), 4);
  v.insert(v.end(), samples.begin(), samples.end());
  if (trailer) {
    text("LIST");
    Put(v, 6, 4);
    text("INFO");
    v.push_back('x');
    v.push_back(0);
  }
  return v;
}

// A smooth picture: gradients, a ring and a little noise, `planes` bytes a pixel.
std::vector<uint8_t> Pixels(int columns, int rows, int planes, int stride, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v((size_t)stride * (size_t)rows, 0);
  for (int y = 0; y < rows; y++)
    for (int x = 0; x < columns; x++)
      for (int p = 0; p < planes; p++) {
        double ring = std::hypot(x - columns / 2.0, y - rows / 2.0) < rows / 3.0 ? 60 : 0;
        v[(size_t)y * (size_t)stride + (size_t)(x * planes + p)] =
            (uint8_t)(x * (p + 1) / 2 + y + ring + (p == 3 ? 200 : 0) + rng() % 3);
      }
  return v;
}

std::vector<uint8_t> Bmp(int columns, int rows, int bitCount, bool topDown, uint32_t compression = 0) {
  int planes = bitCount / 8;
  int stride = (columns * bitCount + 31) / 32 * 4;
  std::vector<uint8_t> v = {'B', 'M'};
  uint32_t palette = bitCount == 8 ? 1024 : 0;
  Put(v, 0, 4);
  Put(v, 0, 4);
  Put(v, 54 + palette, 4);
  Put(v, 40, 4);
  Put(v, (uint32_t)columns, 4);
  Put(v, (uint32_t)(topDown ? -rows : rows), 4);
  Put(v, 1, 2);
  Put(v, (uint32_t)bitCount, 2);
  Put(v, compression, 4);
  v.resize(54 + palette, 0);
  for (uint32_t i = 0; i < palette; i++) v[54 + i] = (uint8_t)(i / 4);
  std::vector<uint8_t> pixels = Pixels(columns, rows, planes, stride, 5);
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

// Rows of a table: a counter, a slowly rising price and a few flags.
std::vector<uint8_t> Records(size_t count, int recordSize) {
  std::vector<uint8_t> v;
  std::mt19937 rng(11);
  uint32_t price = 1000;
  for (size_t i = 0; i < count; i++) {
    size_t at = v.size();
    Put(v, (uint32_t)i * 3, 4);
    Put(v, price += rng() % 7, 4);
    while (v.size() < at + (size_t)recordSize) v.push_back((uint8_t)(rng() % 2));
  }
  return v;
}

// A program image: the headers of a 32-bit PE file with one code section,
// code, a table of 8-byte records, more code.
// A PE image of i386 code: headers up to 0x200, then its sections, each
// {bytes, executable}.
std::vector<uint8_t> Program(const std::vector<std::pair<std::vector<uint8_t>, bool>>& sections) {
  std::vector<uint8_t> v(0x200, 0);
  v[0] = 'M';
  v[1] = 'Z';
  v[0x3C] = 0x80;
  std::memcpy(&v[0x80], "PE\0\0", 4);
  v[0x84] = 0x4C;  // i386
  v[0x85] = 0x01;
  v[0x86] = (uint8_t)sections.size();  // no optional header: the table follows at 0x98
  for (size_t k = 0; k < sections.size(); k++) {
    uint8_t* header = &v[0x98 + 40 * k];
    uint32_t offset = (uint32_t)v.size(), size = (uint32_t)sections[k].first.size();
    std::memcpy(header + 16, &size, 4);
    std::memcpy(header + 20, &offset, 4);
    header[39] = sections[k].second ? 0x60 : 0x40;  // executable code, or initialised data
    v.insert(v.end(), sections[k].first.begin(), sections[k].first.end());
  }
  return v;
}

std::vector<uint8_t> ProgramWithTable() {
  std::vector<uint8_t> code = CallHeavy(40000, 1), table = Records(4000, 8), more = CallHeavy(40000, 2);
  code.insert(code.end(), table.begin(), table.end());
  code.insert(code.end(), more.begin(), more.end());
  return Program({{code, true}});
}

void ExpectRoundTrip(const std::vector<uint8_t>& packed, const std::vector<uint8_t>& data) {
  DecoderRun run(12);
  std::vector<uint8_t> out;
  ASSERT_TRUE(run.Decode(packed, data.size(), out, kMethodLzModes));
  ASSERT_EQ(out.size(), data.size());
  EXPECT_TRUE(out == data);
}

Segment Seg(int mode, size_t begin, size_t end) {
  Segment s;
  s.mode = mode;
  s.begin = begin;
  s.end = end;
  return s;
}

Segment Delta(size_t begin, size_t end, int distance) {
  Segment s = Seg(kModeDelta, begin, end);
  s.distance = distance;
  return s;
}

Segment Picture(size_t begin, size_t end, int width, int planes) {
  Segment s = Seg(kModePicture, begin, end);
  s.width = width;
  s.planes = planes;
  return s;
}

Segment Calls(size_t begin, size_t end, int setting) {
  Segment s = Seg(kModeCalls, begin, end);
  s.setting = setting;
  return s;
}

TEST(CallFilterEncoding, RoundTripsAndPaysOffOnCode) {
  CompressOptions options;
  options.level = 6;
  for (size_t n : {(size_t)5, (size_t)300, (size_t)70000}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> code = CallHeavy(n, (uint32_t)n);
    std::vector<uint8_t> packed = CompressWithCallFilter(code.data(), 0, code.size(), options);
    ExpectRoundTrip(packed, code);
    if (n == 70000) EXPECT_LT(packed.size(), CompressLz(code.data(), 0, code.size(), options).size());
  }
}

TEST(CallFilterEncoding, OnlyTheCodeSectionsGoThroughTheFilter) {
  // Data full of 0xE8 bytes around the code: the plan filters the code
  // section alone, and the entry decodes.
  std::vector<uint8_t> data = CallHeavy(30000, 7), code = CallHeavy(50000, 8);
  std::vector<uint8_t> program = Program({{data, false}, {code, true}, {data, false}});
  std::vector<std::vector<Segment>> plans = CandidatePlans(program.data(), program.size(), CompressOptions());
  ASSERT_EQ(plans.size(), 1u);
  const size_t codeStart = 0x200 + data.size(), codeEnd = codeStart + code.size();
  ASSERT_EQ(plans[0].size(), 3u);
  EXPECT_EQ(plans[0][0].mode, kModeLz);
  EXPECT_EQ(plans[0][1].mode, kModeCalls);
  EXPECT_EQ(plans[0][1].begin, codeStart);
  EXPECT_EQ(plans[0][1].end, codeEnd);
  EXPECT_EQ(plans[0][2].mode, kModeLz);
  EXPECT_EQ(plans[0][2].end, program.size());
  PackedEntry e = CompressEntry(program.data(), 0, program.size(), CompressOptions());
  EXPECT_EQ(e.modes, "calls");
  ExpectRoundTrip(e.packed, program);
}

TEST(CallFilterEncoding, SolidHistoryHoldsTheFilteredBytes) {
  // The second entry repeats the first. Packed against the filtered bytes
  // the decoder's dictionary holds it decodes; packed against the entry's
  // own bytes it would not (so the archive writer must keep the former).
  CompressOptions options;
  std::vector<uint8_t> code = CallHeavy(20000, 3);
  std::vector<uint8_t> filtered;
  std::vector<uint8_t> first = CompressWithCallFilter(code.data(), 0, code.size(), options, &filtered);
  for (bool asTheDictionaryHoldsIt : {true, false}) {
    SCOPED_TRACE(asTheDictionaryHoldsIt);
    std::vector<uint8_t> window = asTheDictionaryHoldsIt ? filtered : code;
    window.insert(window.end(), code.begin(), code.end());
    std::vector<uint8_t> second = CompressLz(window.data(), code.size(), window.size(), options);
    DecoderRun run(12);
    std::vector<uint8_t> out;
    ASSERT_TRUE(run.Decode(first, code.size(), out, kMethodLzModes));
    EXPECT_TRUE(out == code);
    ASSERT_TRUE(run.Decode(second, code.size(), out, kMethodLz));
    EXPECT_EQ(out == code, asTheDictionaryHoldsIt);
  }
}

TEST(SoundEncoding, WavFilesOfEveryFormatRoundTripSmallerThanLz) {
  struct Case {
    int bits, channels;
    bool quiet;
    int mode;
    bool trailer;
  } cases[] = {{8, 1, false, 3, false},
               {8, 2, false, 4, true},
               {16, 1, false, 4, false},
               {16, 2, false, 5, true},
               {16, 2, true, 6, false}};
  CompressOptions options;
  options.level = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.channels << " channels" << (c.quiet ? " (quiet)" : ""));
    std::vector<uint8_t> wav = Wav(c.bits, c.channels, Samples(30001, c.bits, c.channels, 9, c.quiet), c.trailer);
    EXPECT_EQ(FindWavLayout(wav.data(), wav.size()).mode, c.mode);
    std::vector<uint8_t> extensible = wav;
    extensible[20] = 0xFE, extensible[21] = 0xFF;  // the format tag, with no room for a sub-format
    EXPECT_EQ(FindWavLayout(extensible.data(), extensible.size()).mode, 0);
    std::vector<uint8_t> packed = CompressAsSound(wav.data(), wav.size());
    ExpectRoundTrip(packed, wav);
    EXPECT_LT(packed.size(), CompressLz(wav.data(), 0, wav.size(), options).size());
  }
}

TEST(SoundEncoding, ExtensibleHeadersWithPcmSamples) {
  std::vector<uint8_t> samples = Samples(1000, 16, 2, 3);
  for (uint8_t subFormat : {1, 3}) {  // PCM, floating point
    std::vector<uint8_t> wav = Wav(16, 2, samples, false);
    std::vector<uint8_t> fmt(wav.begin() + 20, wav.begin() + 36);
    fmt[0] = 0xFE, fmt[1] = 0xFF;
    Put(fmt, 22, 2);                       // extra bytes
    Put(fmt, 16, 2);                       // valid bits
    Put(fmt, 3, 4);                        // channel mask
    Put(fmt, subFormat, 2);                // the sub-format GUID's first bytes
    fmt.resize(40, 0);
    wav.erase(wav.begin() + 20, wav.begin() + 36);
    wav.insert(wav.begin() + 20, fmt.begin(), fmt.end());
    wav[16] = 40;                          // the fmt chunk's length
    WavLayout layout = FindWavLayout(wav.data(), wav.size());
    EXPECT_EQ(layout.mode != 0, subFormat == 1);
    EXPECT_EQ(layout.dataStart, subFormat == 1 ? 68u : 0u);
  }
}

TEST(SoundEncoding, EveryLayoutFromTheEntryStartDownToShortSegments) {
  for (int mode : {3, 4, 5, 6}) {
    for (size_t n : {(size_t)1, (size_t)3, (size_t)7, (size_t)70001}) {
      SCOPED_TRACE(mode * 1000000 + (int)n);
      std::vector<uint8_t> data = Samples(n, 8, 1, (uint32_t)n);
      ExpectRoundTrip(WriteModeStream(data.data(), 0, data.size(), {Seg(mode, 0, n)}, CompressOptions()).packed, data);
    }
  }
}

TEST(DeltaEncoding, BlocksOfEveryRecordSizeRoundTrip) {
  // Blocks are at most 65536 bytes, a whole number of records: distance 1
  // fills one exactly, 3 and 255 leave a shorter last block.
  struct Case {
    int distance;
    size_t size;
  } cases[] = {{1, 65536 * 2 + 1}, {3, 3 * 40000}, {12, 12 * 2}, {255, 255 * 600}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    std::vector<uint8_t> data = Records(c.size / 8 + 1, 8);
    data.resize(c.size);
    size_t whole = c.size - c.size % (size_t)c.distance;
    std::vector<Segment> plan = {Delta(0, whole, c.distance)};
    if (whole < c.size) plan.push_back(Seg(kModeLz, whole, c.size));
    ExpectRoundTrip(WriteModeStream(data.data(), 0, data.size(), plan, CompressOptions()).packed, data);
  }
}

TEST(DeltaEncoding, WorkedBlockGivesRowsOfDifferences) {
  // Three records of three bytes, sent as rows that the decoder's running
  // sum turns back into 1,5,12 / 2,7,15 / 3,9,18.
  const uint8_t records[] = {1, 2, 3, 5, 7, 9, 12, 15, 18};
  uint8_t out[9], acc = 0;
  EncodeDeltaBlock(records, 9, 3, acc, out);
  const uint8_t expected[] = {1, 4, 7, 246, 5, 8, 244, 6, 9};  // rows 1 5 12, 2 7 15, 3 9 18
  EXPECT_EQ(std::vector<uint8_t>(out, out + 9), std::vector<uint8_t>(expected, expected + 9));
  EXPECT_EQ(acc, 18);
}

TEST(DeltaEncoding, FindsTheRecordSizeOfTablesAndNothingInText) {
  CompressOptions options;
  std::vector<uint8_t> table = Records(20000, 12);
  int distance = FindDeltaDistance(table.data(), table.size(), options);
  EXPECT_TRUE(distance == 12 || distance == 4) << distance;
  std::string text;
  for (int i = 0; text.size() < 100000; i++) text += "the installer copies file " + std::to_string(i * 37 % 1009) + "\r\n";
  EXPECT_EQ(FindDeltaDistance((const uint8_t*)text.data(), text.size(), options), 0);
  EXPECT_EQ(FindDeltaDistance(table.data(), 1000, options), 0) << "too short to be worth a look";
}

TEST(DeltaEncoding, FindsATableInsideAProgram) {
  std::vector<uint8_t> program = ProgramWithTable();
  const size_t tableStart = 0x200 + 40000, tableEnd = tableStart + 32000;
  std::vector<DeltaRegion> regions = FindDeltaRegions(program.data(), program.size());
  ASSERT_FALSE(regions.empty());
  for (const DeltaRegion& r : regions) {
    EXPECT_GE(r.begin + 8192, tableStart);
    EXPECT_LE(r.end, tableEnd + 8192);
    EXPECT_TRUE(r.distance == 4 || r.distance == 8) << r.distance;
    EXPECT_EQ((r.end - r.begin) % (size_t)r.distance, 0u);
  }
  std::vector<uint8_t> code = CallHeavy(100000, 5);
  EXPECT_TRUE(FindDeltaRegions(code.data(), code.size()).empty());
}

TEST(PictureEncoding, RowsOfEveryPlaneCountRoundTrip) {
  // Widths that are not a whole number of pixels, one-row pictures and
  // pictures with more than one context table in use.
  struct Case {
    int columns, rows, planes, stride;
  } cases[] = {{64, 40, 1, 64}, {33, 20, 2, 68}, {150, 57, 3, 452}, {48, 48, 4, 192}, {5, 1, 3, 16}, {2000, 3, 3, 6000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows << "x" << c.planes);
    std::vector<uint8_t> pixels = Pixels(c.columns, c.rows, c.planes, c.stride, 3);
    size_t n = pixels.size();
    ModeStream s = WriteModeStream(pixels.data(), 0, n, {Picture(0, n, c.stride, c.planes)}, CompressOptions());
    ExpectRoundTrip(s.packed, pixels);
    if (c.rows > 10) EXPECT_LT(s.packed.size(), CompressLz(pixels.data(), 0, n, CompressOptions()).size());
  }
}

TEST(PictureEncoding, FindsThePixelRowsOfBitmaps) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    size_t rows;
    int width, planes;
  } cases[] = {
      {"24 bits", Bmp(150, 57, 24, false), 57, 452, 3},
      {"8 bits with a palette", Bmp(30, 10, 8, false), 10, 32, 1},
      {"32 bits top-down", Bmp(48, 48, 32, true), 48, 192, 4},
      {"run-length coded", Bmp(30, 10, 8, false, 1), 0, 0, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmpLayout layout = FindBmpLayout(c.file.data(), c.file.size());
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.planes, c.planes);
  }
  std::vector<uint8_t> cut = Bmp(150, 57, 24, false);
  cut.resize(cut.size() - 500);
  EXPECT_EQ(FindBmpLayout(cut.data(), cut.size()).rows, 55u) << "only whole rows";
  EXPECT_EQ(FindBmpLayout(cut.data(), 40).rows, 0u);
}

TEST(ModeStream, EveryModeSideBySideInOneEntryAndAfterIt) {
  // Every change between modes in one entry: LZ77 -> delta -> sound ->
  // picture -> calls -> sound -> delta -> picture -> LZ77; then a second
  // entry of a solid run that repeats the first, packed against what the
  // dictionary holds.
  std::vector<uint8_t> data;
  std::vector<Segment> plan;
  auto add = [&](Segment s, const std::vector<uint8_t>& bytes) {
    s.begin = data.size();
    s.end = data.size() + bytes.size();
    data.insert(data.end(), bytes.begin(), bytes.end());
    plan.push_back(s);
  };
  std::string text = "a header of some words, some words again\r\n";
  add(Seg(kModeLz, 0, 0), std::vector<uint8_t>(text.begin(), text.end()));
  add(Delta(0, 0, 8), Records(9000, 8));
  add(Seg(5, 0, 0), Samples(5001, 16, 2, 1));
  add(Picture(0, 0, 96, 3), Pixels(32, 30, 3, 96, 1));
  add(Calls(0, 0, 1), CallHeavy(3001, 1));
  add(Seg(6, 0, 0), Samples(4003, 16, 2, 2));
  add(Delta(0, 0, 3), Records(300, 9));
  add(Picture(0, 0, 40, 4), Pixels(10, 12, 4, 40, 2));
  add(Seg(kModeLz, 0, 0), std::vector<uint8_t>(text.begin(), text.end()));

  ModeStream first = WriteModeStream(data.data(), 0, data.size(), plan, CompressOptions());
  std::vector<uint8_t> window = first.dictionaryBytes;
  ASSERT_EQ(window.size(), data.size());
  window.insert(window.end(), data.begin(), data.end());
  ModeStream second = WriteModeStream(window.data(), data.size(), window.size(), plan, CompressOptions());
  EXPECT_LT(second.packed.size(), first.packed.size()) << "the second finds the LZ77 parts of the first";

  DecoderRun run(12);
  std::vector<uint8_t> out;
  for (const ModeStream* s : {&first, &second}) {
    ASSERT_TRUE(run.Decode(s->packed, data.size(), out, kMethodLzModes));
    EXPECT_TRUE(out == data);
  }
  EXPECT_EQ(ModeNames(plan), "calls, delta, sound, picture");
}

// The finder on its own thread, a chunk ahead, hands every LZ77 segment the
// matches the parser would find itself: the same bytes with and without it,
// for segments that follow each other (code, tables, code) and after history.
TEST(ModeStream, MatchesFoundAsideGiveTheSameBytes) {
  std::vector<uint8_t> program = ProgramWithTable();
  std::vector<uint8_t> history = CallHeavy(90000, 11);
  std::vector<uint8_t> window = history;
  window.insert(window.end(), program.begin(), program.end());
  std::vector<Segment> plan = CandidatePlans(program.data(), program.size(), CompressOptions())[0];
  ASSERT_GE(plan.size(), 3u);
  for (int level : {6, 9}) {
    for (size_t h : {(size_t)0, history.size()}) {
      SCOPED_TRACE(::testing::Message() << "level " << level << " history " << h);
      const uint8_t* data = window.data() + history.size() - h;
      CompressOptions options;
      options.level = level;
      ModeStream inline_ = WriteModeStream(data, h, h + program.size(), plan, options);
      options.findMatchesAside = true;
      ModeStream aside = WriteModeStream(data, h, h + program.size(), plan, options);
      EXPECT_TRUE(aside.packed == inline_.packed);
      if (h == 0) ExpectRoundTrip(aside.packed, program);
    }
  }
}

TEST(ModeStream, RefusesPlansTheDecoderCannotFollow) {
  std::vector<uint8_t> data(100, 1);
  const std::vector<Segment> plans[] = {
      {Delta(0, 98, 9), Seg(kModeLz, 98, 100)},  // not whole records
      {Delta(0, 100, 0)},                          // no record size
      {Picture(0, 100, 30, 3)},                    // not whole rows
      {Seg(kModeLz, 0, 50)},                       // leaves the rest out
      {Seg(kModeLz, 0, 50), Seg(kModeLz, 50, 50), Seg(kModeLz, 50, 100)},  // an empty segment
      {Seg(8, 0, 100)},                            // no such mode
  };
  for (const std::vector<Segment>& plan : plans)
    EXPECT_THROW(WriteModeStream(data.data(), 0, data.size(), plan, CompressOptions()), std::logic_error);
}

TEST(ModeChoice, EachKindOfEntryGetsItsMode) {
  CompressOptions options;
  std::vector<uint8_t> text(40000);
  for (size_t i = 0; i < text.size(); i++) text[i] = "setup copies files\r\n"[i % 20];
  std::vector<uint8_t> loop = Samples(1000, 16, 2, 5), loops;
  for (int k = 0; k < 100; k++) loops.insert(loops.end(), loop.begin(), loop.end());
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int method;
    const char* modes;
  } cases[] = {
      {"a WAV file", Wav(16, 2, Samples(20000, 16, 2, 1), false), 2, "sound"},
      {"a WAV file long enough to be probed", Wav(16, 2, Samples(160000, 16, 2, 4), true), 2, "sound"},
      {"a probed WAV file of one short loop, which LZ77 packs smaller", Wav(16, 2, loops, false), 1, ""},
      {"a bitmap", Bmp(200, 100, 24, false), 2, "picture"},
      {"a table", Records(20000, 12), 2, "delta"},
      {"a program with a table", ProgramWithTable(), 2, "calls, delta"},
      {"text", text, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackedEntry e = CompressEntry(c.data.data(), 0, c.data.size(), options);
    EXPECT_EQ(e.method, c.method);
    EXPECT_EQ(e.modes, c.modes);
    DecoderRun run(12);
    std::vector<uint8_t> out;
    ASSERT_TRUE(run.Decode(e.packed, c.data.size(), out, (u8)e.method));
    EXPECT_TRUE(out == c.data);
    EXPECT_EQ(CompressEntry(c.data.data(), 0, c.data.size(), options, false).method, 1) << "method 1 only";
  }
}

}  // namespace

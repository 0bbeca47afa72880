// Method 2 from the builder's encoders back through the stub's decoder: the
// call filter, the sound modes in every layout, and the choice between them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "builder/compress/block_writer.h"
#include "builder/compress/call_filter.h"
#include "builder/compress/mode_choice.h"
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

std::vector<uint8_t> Samples(size_t count, int bits, int channels, uint32_t seed) {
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
        Put(v, (uint32_t)(int32_t)(silent ? 0 : std::lround(x * 30000)), 2);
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

void ExpectRoundTrip(const std::vector<uint8_t>& packed, const std::vector<uint8_t>& data) {
  DecoderRun run(12);
  std::vector<uint8_t> out;
  ASSERT_TRUE(run.Decode(packed, data.size(), out, kMethodLzModes));
  ASSERT_EQ(out.size(), data.size());
  EXPECT_TRUE(out == data);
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

TEST(SoundEncoding, WavFilesOfEveryLayoutRoundTripSmallerThanLz) {
  struct Case {
    int bits, channels, mode;
    bool trailer;
  } cases[] = {{8, 1, 3, false}, {8, 2, 4, true}, {16, 1, 4, false}, {16, 2, 5, true}};
  CompressOptions options;
  options.level = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits * 10 + c.channels);
    std::vector<uint8_t> wav = Wav(c.bits, c.channels, Samples(30001, c.bits, c.channels, 9), c.trailer);
    EXPECT_EQ(FindWavLayout(wav.data(), wav.size()).mode, c.mode);
    std::vector<uint8_t> packed = CompressAsSound(wav.data(), wav.size());
    ExpectRoundTrip(packed, wav);
    EXPECT_LT(packed.size(), CompressLz(wav.data(), 0, wav.size(), options).size());
  }
}

TEST(SoundEncoding, ThreeChannelLayoutsAndShortSegments) {
  // Sound straight from the entry's start, in both three-channel patterns,
  // down to segments shorter than one group of four.
  for (int mode : {3, 4, 5, 6}) {
    for (size_t n : {(size_t)1, (size_t)3, (size_t)7, (size_t)70001}) {
      SCOPED_TRACE(mode * 1000000 + (int)n);
      std::vector<uint8_t> data = Samples(n, 8, 1, (uint32_t)n);
      BitWriter out;
      LzToken change = ModeChangeToken((uint32_t)mode, kModeBits);
      WriteBlocks(out, &change, 1, false);
      WriteSoundSegment(out, data.data(), data.size(), mode, -1);
      out.Finish();
      ExpectRoundTrip(out.Bytes(), data);
    }
  }
}

TEST(ModeChoice, EachKindOfEntryGetsItsMode) {
  CompressOptions options;
  std::vector<uint8_t> wav = Wav(16, 2, Samples(20000, 16, 2, 1), false);
  std::vector<uint8_t> text(40000);
  for (size_t i = 0; i < text.size(); i++) text[i] = "setup copies files\r\n"[i % 20];
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int method;
    const char* modes;
  } cases[] = {
      {"a WAV file", wav, 2, "sound"},
      {"text", text, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackedEntry e = CompressEntry(c.data.data(), 0, c.data.size(), options);
    EXPECT_EQ(e.method, c.method);
    EXPECT_STREQ(e.modes, c.modes);
    DecoderRun run(12);
    std::vector<uint8_t> out;
    ASSERT_TRUE(run.Decode(e.packed, c.data.size(), out, (u8)e.method));
    EXPECT_TRUE(out == c.data);
  }
}

}  // namespace

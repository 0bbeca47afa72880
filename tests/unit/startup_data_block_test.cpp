/*
 * Tests for locating and reading the settings data block that start-up finds in its own file, and
 * for the scrambling and text search it uses. BlockBytes, FixedPart and MakeBlock write a block in
 * the DataBlock layout: a signature-led fixed part, length-prefixed texts, font fields, then an
 * optional version whose value decides which tails follow. DataBlockFile writes a temporary file,
 * reopens it with the platform file API and calls ReadDataBlock. That call fills the global
 * Settings and FolderMap, sets DataBlockDamaged, and returns an offset, 0 when no signature is
 * found. Each read resets those globals first, so tests check start values after failed or partial
 * reads.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_io.h"
#include "startup/data_block_layout.h"
#include "startup/settings.h"
#include "startup/signature.h"
#include "startup/text_search.h"
#include "text_printer.h"

namespace {

// The signature as it stands in a block on disk; DataBlockSignature must yield exactly these
// bytes.
const char kPlainSignature[] = "Qx7!dB";

TEST(Signature, StoredFormDescramblesToThePlainSignature) {
  EXPECT_EQ(DataBlockSignature(), kPlainSignature);
  // The samples are the signature, bytes with zero and high values, and an empty text; scrambling
  // must keep the length and be undone by descrambling with the same seed.
  const Text samples[] = {Text(kPlainSignature), Text("\x00\xFF\x80 any bytes", 13), Text()};
  for (const Text& plain : samples) {
    Text stored = ScrambleText(plain, kSignatureSeed);
    EXPECT_EQ(stored.Length(), plain.Length());
    EXPECT_EQ(DescrambleText(stored, kSignatureSeed), plain);
  }
  // The stored form of the signature differs from its plain bytes.
  EXPECT_NE(ScrambleText(kPlainSignature, kSignatureSeed), kPlainSignature);
}

TEST(TextSearch, FindPatternCases) {
  struct Case {
    const char* buffer;
    const char* pattern;
    i32 expected;
  } cases[] = {
      {"abcdef", "abc", 0},       // at offset 0
      {"abcdef", "def", 3},       // the last window
      {"abcdef", "xyz", -1},      //
      {"ab", "abc", -1},          // longer than the buffer
      {"xxQX7!DBxx", "Qx7!dB", 2},  // letter case ignored
      {"aXbXcabc", "abc", 5},     // shift taken from the byte behind the window
      {"", "a", -1},
  };
  for (const Case& c : cases) {
    // The length is strlen of the buffer, so the empty buffer gives length 0 and no match.
    EXPECT_EQ(FindPattern(c.buffer, c.pattern, (i32)strlen(c.buffer)), c.expected)
        << c.buffer << " / " << c.pattern;
  }
  // Only the first length bytes count.
  EXPECT_EQ(FindPattern("abcdef", "def", 5), -1);
}

TEST(TextSearch, NextMatchContinuesBehindTheMatchAndCounts) {
  TTISearch search;
  search.SetPattern("aa", true);
  const char* buffer = "aaaXaA";
  // FirstMatch sets Found and counts one match at offset 0.
  EXPECT_EQ(search.FirstMatch(buffer, 6), 0);
  EXPECT_TRUE(search.Found);
  // Searching resumes at offset 2, behind the whole match, so the overlapping pair at offset 1 is
  // skipped; a failed search returns 0 and clears Found while MatchCount stays 1.
  EXPECT_EQ(search.NextMatch(), 0);  // "aX" and "Xa" fail; "aA" differs in case
  EXPECT_FALSE(search.Found);
  EXPECT_EQ(search.MatchCount, 1);

  // Ignoring case, the pair at offset 4 matches as the second hit.
  search.SetPattern("aa", false);
  search.FirstMatch(buffer, 6);
  EXPECT_EQ(search.NextMatch(), 4);
  EXPECT_EQ(search.MatchPos, 4);
  EXPECT_EQ(search.MatchCount, 2);
  // The shift for a byte in the two-byte pattern is 1, and for any byte outside it the pattern
  // length plus one, 3.
  EXPECT_EQ(search.ShiftTable[(u8)'a'], 1);
  EXPECT_EQ(search.ShiftTable[(u8)'z'], 3);
}

TEST(TextList, SetLinesSplitsAtEveryKindOfBreak) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a=b\r\nc=d\r\n", {"a=b", "c=d"}},
      {"a=b\n\nc=d", {"a=b", "", "c=d"}},
      {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
      {"", {}},
      {"\n", {""}},
  };
  // Each list starts with a stale line, so SetLines must replace rather than append; CR, LF and
  // CRLF each end one line, and a final break adds no empty line.
  for (const Case& c : cases) {
    TextList list;
    list.Add("stale");
    list.SetLines(c.text, (i32)strlen(c.text));
    ASSERT_EQ(list.Count(), (i32)c.lines.size()) << c.text;
    for (i32 i = 0; i < list.Count(); i++) EXPECT_EQ(list[i], c.lines[i].c_str());
  }
}

// Writes data blocks the way the builder lays them out.
struct BlockBytes {
  std::vector<u8> bytes;
  void Raw(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  void U8(u8 v) { bytes.push_back(v); }
  void I32(i32 v) {
    u8 b[4];
    // Written little-endian, four bytes, as the block stores every 32-bit field.
    PutLe32(b, (u32)v);
    bytes.insert(bytes.end(), b, b + 4);
  }
  // A text is its 32-bit length followed by its bytes, with no terminator.
  void Str(const std::string& s) {
    I32((i32)s.size());
    Raw(s);
  }
};

// The defaults give a version 2.6 block with both tails and fourteen texts, in the order the
// reader assigns them to settings.
struct BlockOptions {
  i32 pictureArchive = 0;
  bool hasVersion = true;
  u32 version = DataBlock::MakeVersion(2, 6);
  std::vector<std::string> texts = {"open.txt", "app.exe", "agreement", "Group", "Product",
                                    "Title",    "r1",      "r2",        "C:\\App",
                                    "a=b\r\nc=d\r\n", "uninst.exe", "HKCU\\x", "post.exe",
                                    "Arial"};
};

// A fixed part with a recognisable value in every field.
std::vector<u8> FixedPart(i32 blockLength, i32 pictureArchive) {
  // The block length starts as 0 here; MakeBlock overwrites it once the full size is known.
  std::vector<u8> fixed(DataBlock::kFixedPartLength, 0);
  memcpy(fixed.data(), kPlainSignature, 6);
  PutLe32(&fixed[DataBlock::kBlockLength], (u32)blockLength);
  fixed[DataBlock::kBitmapTiled] = 1;
  PutLe32(&fixed[DataBlock::kPictureArchive], (u32)pictureArchive);
  fixed[DataBlock::kEffectsEnabled] = 1;
  // Every 32-bit field from TitleEffect through GradientBottom holds 1000 plus its own offset, so
  // a field read from the wrong place shows at once.
  for (i32 off = DataBlock::kTitleEffect; off <= DataBlock::kGradientBottom; off += 4)
    PutLe32(&fixed[off], (u32)(1000 + off));
  // Set to 0, opposite to their start values of 1, so a test can see that they were read.
  fixed[DataBlock::kGradientEnabled] = 0;
  fixed[DataBlock::kBackgroundCaption] = 0;
  fixed[DataBlock::kAgreementMode] = 1;
  fixed[DataBlock::kOverwritePolicy] = 3;
  return fixed;
}

std::vector<u8> MakeBlock(const BlockOptions& o) {
  BlockBytes b;
  b.bytes = FixedPart(0, o.pictureArchive);
  for (const std::string& t : o.texts) b.Str(t);
  b.I32(24);          // TitleFontSize
  b.I32(0x12);        // TitleFontStyle
  b.I32(-1);          // TitleColor
  b.U8(1);            // ShowBanner
  b.U8(1);            // TextShadow
  // Without a version field the block ends after the two flag bytes.
  if (o.hasVersion) {
    b.I32((i32)o.version);
    // Tail A is the wait flag, OS flags, a reserved value and a third reserved text; tail B adds
    // the temp run command.
    if (DataBlock::HasTailA(o.version)) {
      b.U8(1);
      b.I32(0x14);
      b.I32(77);
      b.Str("r3");
      if (DataBlock::HasTailB(o.version)) b.Str("temp.exe");
    }
  }
  // The length field counts the whole block, fixed part included.
  PutLe32(&b.bytes[DataBlock::kBlockLength], (u32)b.bytes.size());
  return b.bytes;
}

class DataBlockFile : public ::testing::Test {
 protected:
  void SetUp() override {
    snprintf(path_, sizeof path_, "/tmp/qx_block_XXXXXX");
    // mkstemp replaces the X's and creates the file; it is closed at once, and each Read rewrites
    // it.
    int fd = mkstemp(path_);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  void TearDown() override {
    if (file_) FileClose(file_);
    file_ = nullptr;
    unlink(path_);
  }
  // Writes the file and reads it the way start-up does.
  i32 Read(const std::vector<u8>& contents) {
    FILE* f = fopen(path_, "wb");
    if (!contents.empty()) fwrite(contents.data(), 1, contents.size(), f);
    fclose(f);
    // A handle from an earlier Read is closed first, so one test may read several files in turn.
    if (file_) FileClose(file_);
    file_ = FileOpenRead(path_);
    // The handle stays open so Position can report where ReadDataBlock left the file.
    return ReadDataBlock(file_);
  }
  i64 Position() { return FileSeek(file_, 0, SeekFromCurrent); }
  static std::vector<u8> Stub(size_t size) { return std::vector<u8>(size, 'S'); }
  static std::vector<u8> Join(std::vector<u8> a, const std::vector<u8>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // The values ReadDataBlock sets before it looks for a block: gradient and caption flags on, the
  // two gradient colours, and zero or empty block fields.
  void ExpectStartValues() {
    EXPECT_EQ(Settings.GradientEnabled, 1);
    EXPECT_EQ(Settings.BackgroundCaption, 1);
    EXPECT_EQ(Settings.GradientTop, 0x02FF0000);
    EXPECT_EQ(Settings.GradientBottom, 0x02000000);
    EXPECT_EQ(Settings.BlockLength, 0);
    EXPECT_TRUE(Settings.ProductName.Empty());
    EXPECT_EQ(Settings.OsFlags, 0u);
    EXPECT_EQ(FolderMap.Count(), 0);
  }
  char path_[64];
  FileHandle file_ = nullptr;
};

TEST_F(DataBlockFile, ReadsEveryFieldOfAFullBlock) {
  BlockOptions o;
  o.pictureArchive = 1000;
  std::vector<u8> block = MakeBlock(o);
  const i32 pos = 700;
  // The stored 1000 is the size of the picture area: afterwards PictureArchive holds the absolute
  // offset 700 + length, and the returned start lies 1000 bytes further.
  i32 start = Read(Join(Join(Stub(pos), block), std::vector<u8>(1200, 'A')));

  const i32 length = (i32)block.size();
  EXPECT_EQ(Settings.BlockLength, length);
  EXPECT_EQ(start, pos + length + 1000);
  EXPECT_EQ(Settings.PictureArchive, pos + length);  // now an absolute offset
  EXPECT_EQ(memcmp(Settings.Signature, kPlainSignature, 6), 0);
  EXPECT_EQ(Settings.BitmapTiled, 1);
  EXPECT_EQ(Settings.EffectsEnabled, 1);
  EXPECT_EQ(Settings.TitleEffect, 1000 + DataBlock::kTitleEffect);
  EXPECT_EQ(Settings.BitmapEffectCell, 1000 + DataBlock::kBitmapEffectCell);
  EXPECT_EQ(Settings.BitmapOffsetY, 1000 + DataBlock::kBitmapOffsetY);
  EXPECT_EQ(Settings.GradientBottom, 1000 + DataBlock::kGradientBottom);
  EXPECT_EQ(Settings.GradientEnabled, 0);
  EXPECT_EQ(Settings.BackgroundCaption, 0);
  EXPECT_EQ(Settings.AgreementMode, 1);
  EXPECT_EQ(Settings.OverwritePolicy, 3);
  EXPECT_EQ(Settings.OpenAfterInstall, "open.txt");
  EXPECT_EQ(Settings.LaunchProgram, "app.exe");
  EXPECT_EQ(Settings.AgreementText, "agreement");
  EXPECT_EQ(Settings.GroupName, "Group");
  EXPECT_EQ(Settings.ProductName, "Product");
  EXPECT_EQ(Settings.BackgroundTitle, "Title");
  EXPECT_EQ(Settings.ReservedText2, "r2");
  EXPECT_EQ(Settings.DefaultDir, "C:\\App");
  EXPECT_EQ(Settings.UninstallCommand, "uninst.exe");
  EXPECT_EQ(Settings.RegistryEntries, "HKCU\\x");
  EXPECT_EQ(Settings.PostInstallCommand, "post.exe");
  EXPECT_EQ(Settings.TitleFont, "Arial");
  EXPECT_EQ(Settings.TitleFontSize, 24);
  EXPECT_EQ(Settings.TitleFontStyle, 0x12u);
  EXPECT_EQ(Settings.TitleColor, -1);
  EXPECT_EQ(Settings.ShowBanner, 1);
  EXPECT_EQ(Settings.TextShadow, 1);
  EXPECT_EQ(Settings.Version, DataBlock::MakeVersion(2, 6));
  EXPECT_EQ(Settings.WaitForPostInstall, 1);
  EXPECT_EQ(Settings.OsFlags, 0x14u);
  EXPECT_EQ(Settings.ReservedValue, 77);
  EXPECT_EQ(Settings.ReservedText3, "r3");
  EXPECT_EQ(Settings.TempRunCommand, "temp.exe");
  ASSERT_EQ(FolderMap.Count(), 2);
  EXPECT_EQ(FolderMap[0], "a=b");
  EXPECT_EQ(FolderMap[1], "c=d");
  EXPECT_FALSE(DataBlockDamaged);
}

TEST_F(DataBlockFile, VersionDecidesTheTails) {
  struct Case {
    bool hasVersion;
    u32 version;
    bool tailA, tailB;
  } cases[] = {
      {false, 0, false, false},  // version 2.4 and older: no version field
      {true, DataBlock::MakeVersion(2, 50), true, false},
      {true, DataBlock::MakeVersion(2, 5), true, false},
      {true, DataBlock::MakeVersion(2, 6), true, true},
      {true, DataBlock::MakeVersion(5, 0), true, true},
      {true, DataBlock::MakeVersion(6, 0), false, false},
  };
  // In these cases, 2.5, 2.50, 2.6 and 5.0 read tail A, only 2.6 and 5.0 read tail B, and 6.0
  // reads like a block without a version.
  for (const Case& c : cases) {
    BlockOptions o;
    o.hasVersion = c.hasVersion;
    o.version = c.version;
    std::vector<u8> block = MakeBlock(o);
    // What follows the block starts with bytes that are no version.
    std::vector<u8> following = {0x52, 0x61, 0x72, 0x21, 0, 0, 0, 0};
    i32 start = Read(Join(Join(Stub(100), block), following));
    SCOPED_TRACE(c.version);
    // The returned start is directly behind the block in each case, whether or not the version
    // bytes were taken.
    EXPECT_EQ(start, 100 + (i32)block.size());
    EXPECT_EQ(Settings.TitleFont, "Arial");
    if (c.tailA) {
      EXPECT_EQ(Settings.OsFlags, 0x14u);
      EXPECT_EQ(Settings.WaitForPostInstall, 1);
      EXPECT_EQ(Settings.Version, c.version);
    } else {
      EXPECT_EQ(Settings.OsFlags, 0xFFFFu);  // any Windows
      EXPECT_EQ(Settings.WaitForPostInstall, 0);
      EXPECT_EQ(Settings.Version, 0u);
      // The four bytes read as a version were given back.
      EXPECT_EQ(Position(), start - (c.hasVersion ? 4 : 0));
    }
    EXPECT_EQ(Settings.TempRunCommand, c.tailB ? "temp.exe" : "");
  }
}

TEST_F(DataBlockFile, WithoutASignatureTheStartValuesStay) {
  // A file without the signature, and an empty file, both return 0.
  EXPECT_EQ(Read(Stub(3000)), 0);
  ExpectStartValues();
  EXPECT_EQ(Read({}), 0);
  ExpectStartValues();

  // Beyond the first 500,000 bytes the block is not found.
  EXPECT_EQ(Read(Join(Stub(DataBlock::kSearchLimit), MakeBlock(BlockOptions()))), 0);
  ExpectStartValues();
}

TEST_F(DataBlockFile, SignatureInAnotherLetterCaseEarlierStopsTheSearch) {
  std::vector<u8> file = Stub(50);
  // An earlier copy of the signature in another letter case is taken as the block: the read
  // returns its offset 10 while Settings keeps its start values.
  memcpy(&file[10], "qX7!Db", 6);
  i32 start = Read(Join(file, MakeBlock(BlockOptions())));
  EXPECT_EQ(start, 10);
  ExpectStartValues();
}

TEST_F(DataBlockFile, ANegativeTextLengthIsAnEmptyText) {
  BlockOptions o;
  std::vector<u8> block = MakeBlock(o);
  // The first text is "open.txt": replace it by a length of -5 and no bytes.
  std::vector<u8> patched(block.begin(), block.begin() + DataBlock::kFixedPartLength);
  u8 minusFive[4];
  PutLe32(minusFive, (u32)-5);
  patched.insert(patched.end(), minusFive, minusFive + 4);
  // Skips the original length field and the 8 bytes of open.txt, so the rest of the block follows
  // the patched length directly.
  patched.insert(patched.end(), block.begin() + DataBlock::kFixedPartLength + 4 + 8, block.end());
  // The length field is rewritten because 8 bytes were removed.
  PutLe32(&patched[DataBlock::kBlockLength], (u32)patched.size());
  Read(Join(Stub(10), patched));
  // A negative length reads no bytes, and reading goes on with the next text, up to the last tail.
  EXPECT_TRUE(Settings.OpenAfterInstall.Empty());
  EXPECT_EQ(Settings.LaunchProgram, "app.exe");
  EXPECT_EQ(Settings.TempRunCommand, "temp.exe");
}

TEST_F(DataBlockFile, ATextLongerThanTheFileEndsTheReading) {
  BlockOptions o;
  o.pictureArchive = 10;
  std::vector<u8> block = MakeBlock(o);
  // GroupName (the fourth text) claims nearly 2 GB.
  size_t at = DataBlock::kFixedPartLength;
  // Steps over the three texts before GroupName, each a 4-byte length plus its bytes.
  for (int i = 0; i < 3; i++) at += 4 + o.texts[i].size();
  // A length of 0x7FFFFFF0 runs far past the end of the file, so reading that text fails and marks
  // the block damaged.
  PutLe32(&block[at], 0x7FFFFFF0u);
  i32 start = Read(Join(Stub(20), block));

  EXPECT_TRUE(DataBlockDamaged);
  EXPECT_EQ(Settings.LaunchProgram, "app.exe");  // read before the damage
  EXPECT_TRUE(Settings.GroupName.Empty());
  EXPECT_TRUE(Settings.ProductName.Empty());  // not read: start values
  EXPECT_TRUE(Settings.TitleFont.Empty());
  EXPECT_EQ(Settings.TitleFontSize, 0);
  EXPECT_EQ(Settings.OsFlags, 0u);
  EXPECT_EQ(FolderMap.Count(), 0);
  // The fixed part was whole, so the archive still starts behind the block and pictures.
  EXPECT_EQ(start, 20 + (i32)block.size() + 10);
  EXPECT_EQ(Settings.PictureArchive, 20 + (i32)block.size());
}

TEST_F(DataBlockFile, AShortFileKeepsTheFieldsNotRead) {
  std::vector<u8> block = MakeBlock(BlockOptions());
  // Cut inside the fixed part, just after TitleEffect.
  block.resize(DataBlock::kTitleEffect + 4 + 2);
  i32 start = Read(Join(Stub(30), block));
  // BlockLength still comes from the whole fixed part's length field, so the start is 30 plus the
  // full block length even though the file is shorter.
  EXPECT_EQ(start, 30 + Settings.BlockLength);
  EXPECT_EQ(Settings.TitleEffect, 1000 + DataBlock::kTitleEffect);
  EXPECT_EQ(Settings.TitleEffectDelay, 0);
  EXPECT_EQ(Settings.GradientEnabled, 1);
  EXPECT_FALSE(DataBlockDamaged);

  // Six bytes at the end of the file are a signature and nothing else.
  EXPECT_EQ(Read(Join(Stub(30), std::vector<u8>(kPlainSignature, kPlainSignature + 6))), 30);
  EXPECT_EQ(memcmp(Settings.Signature, kPlainSignature, 6), 0);
  EXPECT_EQ(Settings.BlockLength, 0);
  EXPECT_EQ(Settings.GradientEnabled, 1);
}

TEST_F(DataBlockFile, AReadReplacesEverythingOfTheLastRead) {
  Read(Join(Stub(10), MakeBlock(BlockOptions())));
  EXPECT_EQ(FolderMap.Count(), 2);
  // This read finds no block and must clear the folder map and every setting of the first read.
  Read(Stub(10));
  ExpectStartValues();
}

}  // namespace

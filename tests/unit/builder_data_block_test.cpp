/*
 * Tests the data block that carries the installer settings: WriteDataBlock turns a TSetupRec into
 * bytes in a chosen layout, and the test puts them after a run of 'M' bytes and some trailing
 * bytes. ReadBack then reads the file with ReadDataBlock, which fills the global Settings and
 * DataBlockCheckFailed and returns the offset where the archive search starts. Sample and
 * ExpectSameFields give a field-by-field round trip, and the tests go through every layout, every
 * single-bit flip, a block cut short before its extension, and a picture archive that moves the
 * archive start.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "builder/archive/crc_helpers.h"
#include "builder/package/data_block_writer.h"
#include "builder_fixture.h"
#include "platform/file_io.h"
#include "startup/data_block_layout.h"
#include "startup/settings.h"

namespace {

// Every field a different value, texts without macros so that reading
// leaves them as stored.
TSetupRec Sample() {
  // Defaults come first, so the fields set nowhere below (the reserved texts and value,
  // PictureArchive) hold the same values in every Sample call and still compare equal.
  TSetupRec s;
  SetDefaultSettings(s);
  s.BitmapTiled = 1;
  s.EffectsEnabled = 1;
  // The comma operator chains several assignments into one statement.
  s.TitleEffect = 3, s.TitleEffectDelay = 4, s.TitleEffectBatch = 5, s.TitleEffectCell = 6;
  s.BitmapEffect = 7, s.BitmapEffectDelay = 8, s.BitmapEffectBatch = 9, s.BitmapEffectCell = 10;
  s.BitmapPosition = 2, s.BitmapOffsetX = -11, s.BitmapOffsetY = 12;
  // The cast gives GradientTop a negative value with both its top and low bits set, so a signed
  // 32-bit field must come back whole.
  s.BackgroundColor = 0x123456, s.GradientTop = (i32)0x8000000F, s.GradientBottom = -2;
  s.GradientEnabled = 0, s.BackgroundCaption = 0, s.AgreementMode = 1, s.OverwritePolicy = 200;
  s.OpenAfterInstall = "open.txt";
  s.LaunchProgram = "run.exe";
  // CR LF and two bytes above 0x7F must come back exactly as stored.
  s.AgreementText = "agree\r\n\xD6\xD0";
  s.GroupName = "Group";
  s.ProductName = "Product";
  s.BackgroundTitle = "Title";
  s.DefaultDir = "C:\\App";
  s.FolderMap = "a.txt=C:\\Other\r\nb=c";
  s.UninstallCommand = "uninstall";
  s.RegistryEntries = "HKEY_CURRENT_USER\\Software\\X\\v=1";
  s.PostInstallCommand = "post.exe";
  s.TitleFont = "Arial";
  s.TitleFontSize = 40, s.TitleFontStyle = 34, s.TitleColor = 0x00FF00;
  s.ShowBanner = 1, s.TextShadow = 1;
  s.WaitForPostInstall = 1, s.OsFlags = 0x30;
  s.TempRunCommand = "temp.exe /s";
  s.KeepOnFailure = 1;
  s.ProductId = "HelloDemo";
  s.KeepObsolete = 1;
  s.Language = 2;
  s.CodePage = 1252;
  return s;
}

void ExpectSameFields(const TSetupRec& a, const TSetupRec& b) {
// #f turns the field name into a string, so a failure message names the field.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
// Texts are compared as C strings through c_str.
#define SAME_TEXT(f) EXPECT_STREQ(a.f.c_str(), b.f.c_str()) << #f
  SAME(BitmapTiled); SAME(EffectsEnabled);
  SAME(TitleEffect); SAME(TitleEffectDelay); SAME(TitleEffectBatch); SAME(TitleEffectCell);
  SAME(BitmapEffect); SAME(BitmapEffectDelay); SAME(BitmapEffectBatch); SAME(BitmapEffectCell);
  SAME(BitmapPosition); SAME(BitmapOffsetX); SAME(BitmapOffsetY);
  SAME(BackgroundColor); SAME(GradientTop); SAME(GradientBottom);
  SAME(GradientEnabled); SAME(BackgroundCaption); SAME(AgreementMode); SAME(OverwritePolicy);
  SAME_TEXT(OpenAfterInstall); SAME_TEXT(LaunchProgram); SAME_TEXT(AgreementText); SAME_TEXT(GroupName);
  SAME_TEXT(ProductName); SAME_TEXT(BackgroundTitle); SAME_TEXT(ReservedText1); SAME_TEXT(ReservedText2);
  SAME_TEXT(DefaultDir); SAME_TEXT(FolderMap); SAME_TEXT(UninstallCommand); SAME_TEXT(RegistryEntries);
  SAME_TEXT(PostInstallCommand); SAME_TEXT(TitleFont);
  SAME(TitleFontSize); SAME(TitleFontStyle); SAME(TitleColor); SAME(ShowBanner); SAME(TextShadow);
  SAME(WaitForPostInstall); SAME(OsFlags); SAME(ReservedValue);
  SAME_TEXT(ReservedText3); SAME_TEXT(TempRunCommand); SAME(KeepOnFailure);
  SAME_TEXT(ProductId); SAME(KeepObsolete);
  SAME(Language); SAME(CodePage);
#undef SAME
#undef SAME_TEXT
}

// Reads the file with the stub's reader; returns where the archive search starts.
i32 ReadBack(const std::filesystem::path& file) {
  EnsureCrcTable();
  FileHandle handle = FileOpenRead(file.c_str());
  // EXPECT rather than ASSERT keeps going on failure, so the null check before FileClose is still
  // needed.
  EXPECT_NE(handle, nullptr);
  i32 start = ReadDataBlock(handle);
  if (handle) FileClose(handle);
  return start;
}

TEST(BuilderDataBlock, EveryLayoutReadsBackFieldForField) {
  struct Case {
    BlockLayout layout;
    u32 version;
    // tailA means the layout stores WaitForPostInstall and OsFlags, and tailB means it stores
    // TempRunCommand, as the expectations below show.
    bool tailA, tailB;
  } cases[] = {
      {BlockLayout::V26, DataBlock::MakeVersion(2, 6), true, true},
      {BlockLayout::V250, DataBlock::MakeVersion(2, 50), true, false},
      {BlockLayout::None, 0, false, false},
  };
  // With 3000 stub bytes the block starts at offset 3000, so a block of N bytes should give an
  // archive start of 3000 + N.
  const std::string stub(3000, 'M');
  // What follows the block must not pass for a version field (the archive's
  // main header never does: its size field is far above 5).
  const std::string after = "\x12\x34\x0A\x00 archive";
  for (const Case& c : cases) {
    SCOPED_TRACE(LayoutName(c.layout));
    TempFolder dir;
    std::vector<u8> block = WriteDataBlock(Sample(), c.layout);
    // The block's own length field, at kBlockLength, must equal its full size.
    EXPECT_EQ(GetLe32(block.data() + DataBlock::kBlockLength), block.size());
    EXPECT_EQ(std::memcmp(block.data(), "Qx7!dB", 6), 0);
    auto file = dir.Write("package.exe", stub + std::string(block.begin(), block.end()) + after);

    EXPECT_EQ(ReadBack(file), (i32)(stub.size() + block.size()));
    TSetupRec expected = Sample();
    if (!c.tailA) {  // what the stub assumes for blocks without a version
      expected.WaitForPostInstall = 0;
      expected.OsFlags = 0xFFFF;
    }
    // Layouts without tailB give back an empty TempRunCommand.
    if (!c.tailB) expected.TempRunCommand.Clear();
    ExpectSameFields(Settings, expected);
    EXPECT_EQ(Settings.Version, c.version);
    EXPECT_EQ(Settings.BlockLength, (i32)block.size());
    // Sample leaves PictureArchive at its default, so no picture archive offset is reported.
    EXPECT_EQ(Settings.PictureArchive, 0);
    EXPECT_FALSE(DataBlockCheckFailed);
  }
}

// Every single-bit flip behind the signature is found, whatever field it hits:
// a text's length, BlockLength, the version, the check value or either mark.
// (A flip in the signature hides the block altogether.)
TEST(BuilderDataBlock, EveryBitFlipFailsTheCheck) {
  const std::string stub(3000, 'M');
  const std::string after = "\x12\x34\x0A\x00 archive";
  for (BlockLayout layout : {BlockLayout::V26, BlockLayout::None}) {
    SCOPED_TRACE(LayoutName(layout));
    std::vector<u8> block = WriteDataBlock(Sample(), layout);
    TempFolder dir;
    int missed = 0;
    // Every byte after the signature gets eight separate flips, so each flip is read from a
    // freshly written copy of the block.
    for (size_t i = DataBlock::kSignatureLength; i < block.size(); i++)
      for (int bit = 0; bit < 8; bit++) {
        std::vector<u8> flipped = block;
        flipped[i] ^= (u8)(1 << bit);
        // The same file name is overwritten on each pass.
        auto file = dir.Write("p.exe", stub + std::string(flipped.begin(), flipped.end()) + after);
        ReadBack(file);
        // Any flip that reads back without setting the failure flag counts as a miss.
        if (!DataBlockCheckFailed) missed++;
      }
    EXPECT_EQ(missed, 0);
  }
}

// Another producer's block (no extension) reads as it stands and passes.
TEST(BuilderDataBlock, BlockWithoutTheExtensionIsNotChecked) {
  std::vector<u8> block = WriteDataBlock(Sample(), BlockLayout::V26);
  // The marks, the trailer and the records: on failure, language, code page,
  // the id, keep obsolete.
  size_t extension = DataBlock::kExtensionMinLength + 4 + 4 + 5 + 3 + 9 + 4;
  block.resize(block.size() - extension);
  // BlockLength is rewritten so that the shortened block still states its own size.
  PutLe32(block.data() + DataBlock::kBlockLength, (u32)block.size());
  TempFolder dir;
  auto file = dir.Write("p.exe", std::string(3000, 'M') + std::string(block.begin(), block.end()) + "\x12\x34 archive");
  // The archive start still follows directly after the shortened block.
  EXPECT_EQ(ReadBack(file), (i32)(3000 + block.size()));
  EXPECT_FALSE(DataBlockCheckFailed);
  EXPECT_EQ(Settings.KeepOnFailure, 0);
  EXPECT_TRUE(Settings.ProductId.Empty());
  EXPECT_EQ(Settings.Language, 0);  // the user's language
  EXPECT_EQ(Settings.CodePage, 0);  // the system's code page
  // TempRunCommand survives the cut, so it is stored before the extension.
  EXPECT_STREQ(Settings.TempRunCommand.c_str(), "temp.exe /s");
}

TEST(BuilderDataBlock, PictureArchiveLengthMovesTheArchiveStart) {
  TempFolder dir;
  TSetupRec s = Sample();
  // The length of a picture archive that follows the block is stored in the block.
  s.PictureArchive = 1000;
  std::vector<u8> block = WriteDataBlock(s, BlockLayout::V26);
  // The 1100 'P' bytes are more than the 1000 the block declares.
  auto file = dir.Write("p.exe", std::string(500, 'M') + std::string(block.begin(), block.end()) +
                                     std::string(1100, 'P'));
  // The search skips the picture archive: 500 + block size + 1000.
  EXPECT_EQ(ReadBack(file), (i32)(500 + block.size() + 1000));
  // After reading, PictureArchive holds the file offset where the pictures begin (just past the
  // block), not their length.
  EXPECT_EQ(Settings.PictureArchive, (i32)(500 + block.size()));
}

}  // namespace

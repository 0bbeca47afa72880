// The picture archive decoded into memory, and the checks that keep the
// bitmap loader inside its block.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/archive_reader.h"
#include "archive/error_code.h"
#include "archive/open_archive.h"
#include "background/bitmap_file.h"
#include "background/picture_archive.h"
#include "background/title_style.h"
#include "extract/extraction.h"
#include "extract_fixture.h"
#include "startup/settings.h"

namespace extract_test {
namespace {

TestEntry File(const std::string& name, const std::string& data) {
  TestEntry e;
  e.name = name;
  e.data = data;
  return e;
}

// Fixture that writes a package and reads its picture archive into pictures_. TearDown frees the
// picture blocks before the base fixture's TearDown runs. A test that calls Read twice must call
// FreePictures in between, as WithoutPictureArchiveThereAreNoPictures does, so the first read's
// blocks are not lost.
class PictureArchiveTest : public ExtractTest {
 protected:
  // The picture archive behind 100 bytes standing for the stub and its data block.
  void Read(const std::string& archive, i32 offset = 100) {
    // The 100 filler bytes put the archive exactly at the default offset of 100. Passing 0 as the
    // offset is the case where a test expects no pictures at all.
    WriteFile(host_.package, std::string(100, 'S') + archive);
    ReadPictures(host_.package.c_str(), offset, &pictures_);
  }
  void TearDown() override {
    FreePictures(&pictures_);
    ExtractTest::TearDown();
  }
  // Turns an absent block into the text "(none)" so that a missing picture and its bytes can both
  // be compared as strings. Size gives the byte count to copy.
  static std::string Bytes(const TPictureBlock& block) {
    return block.Bytes ? std::string((const char*)block.Bytes, (size_t)block.Size) : "(none)";
  }
  // Everything below the test's folder but the package: reading the pictures writes nothing.
  std::vector<std::string> WrittenFiles() const {
    // Collects only file names, found recursively below root_, and leaves out the package itself.
    // Any file that ReadPictures wrote to disk would therefore make the list non-empty.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.is_regular_file() && entry.path() != fs::path(host_.package)) names.push_back(entry.path().filename().string());
    return names;
  }

  // Starts with both blocks empty, so a test that never reads still reaches TearDown with nothing
  // set.
  TPictures pictures_ = {};
};

// The names differ in case ("BACKGND.BMP" against "dialog.bmp"), and an unrelated entry comes
// first. The expectations show that the lookup ignores case and skips entries that are not
// pictures.
TEST_F(PictureArchiveTest, KnownPicturesAreDecodedIntoMemoryAndNothingIsWritten) {
  Read(ArchiveBytes({File("notes.txt", "other"), File("BACKGND.BMP", "background"), File("dialog.bmp", "side")}));
  EXPECT_EQ(Bytes(pictures_.Background), "background");
  EXPECT_EQ(Bytes(pictures_.Dialog), "side");
  EXPECT_TRUE(WrittenFiles().empty());
}

// A subfolder, a parent path and an extra extension each keep an entry from matching. The whole
// stored name must equal one of the two picture names.
TEST_F(PictureArchiveTest, OnlyTheTwoNamesThemselvesArePictures) {
  Read(ArchiveBytes({File("sub\\dialog.bmp", "not this"), File("..\\backgnd.bmp", "nor this"),
                     File("dialog.bmp.txt", "nor this")}));
  EXPECT_EQ(Bytes(pictures_.Dialog), "(none)");
  EXPECT_EQ(Bytes(pictures_.Background), "(none)");
  EXPECT_TRUE(WrittenFiles().empty());
}

// A wrong check value and encryption both leave the block absent. The expectations cover only the
// two blocks.
TEST_F(PictureArchiveTest, DamagedPicturesAreDroppedAndLeaveNoError) {
  TestEntry damaged = File("dialog.bmp", "damaged");
  damaged.badCrc = true;
  TestEntry locked = File("backgnd.bmp", "secret");
  locked.encrypted = true;  // no password is known this early
  Read(ArchiveBytes({damaged, locked}));
  EXPECT_EQ(Bytes(pictures_.Dialog), "(none)");
  EXPECT_EQ(Bytes(pictures_.Background), "(none)");
}

TEST_F(PictureArchiveTest, WithoutPictureArchiveThereAreNoPictures) {
  // The same picture archive read with offset 0 yields nothing, because 0 stands for no picture
  // archive.
  Read(ArchiveBytes({File("dialog.bmp", "side")}), 0);
  EXPECT_EQ(Bytes(pictures_.Dialog), "(none)");
  FreePictures(&pictures_);
  // An offset with no archive behind it: nothing either.
  Read("no archive here");
  EXPECT_EQ(Bytes(pictures_.Dialog), "(none)");
  EXPECT_TRUE(WrittenFiles().empty());
}

// A 40-byte info header for a w x h picture of `bits` bits per pixel.
std::string InfoHeader(int32_t w, int32_t h, uint16_t bits, uint32_t compression = 0, uint32_t imageSize = 0,
                       uint32_t colorsUsed = 0) {
  // Lays out the 40-byte info header: size, width, height, one plane, bit count, compression,
  // image size at 20 and colours used at 32. All other fields stay zero.
  u8 b[40] = {};
  PutLe32(b, 40);
  PutLe32(b + 4, (u32)w);
  PutLe32(b + 8, (u32)h);
  PutLe16(b + 12, 1);
  PutLe16(b + 14, bits);
  PutLe32(b + 16, compression);
  PutLe32(b + 20, imageSize);
  PutLe32(b + 32, colorsUsed);
  return std::string((const char*)b, 40);
}

}  // namespace

// DibPixelsInBlock gets the block that starts at the info header, plus the pixel offset stored in
// the file. It returns that offset relative to the block (offset minus the 14-byte file header),
// or -1. For example, 54 gives 40; a 256-colour table gives 14+40+1024 = 1078, which becomes 1064;
// two colours used give 62, which becomes 48; three 4-byte masks give 66, which becomes 52. A 2x2
// 24-bit picture has 6-byte rows padded to 8, so it needs 16 pixel bytes, and 15 is one short.
TEST(BackgroundBitmapFile, PixelsMustLieInsideTheBlock) {
  struct Case {
    const char* what;
    std::string block;
    int64_t offsetInFile;
    int64_t expected;
  } cases[] = {
      {"24-bit 2x2, pixels at 54", InfoHeader(2, 2, 24) + std::string(16, 0), 54, 40},
      {"one byte short", InfoHeader(2, 2, 24) + std::string(15, 0), 54, -1},
      {"top-down", InfoHeader(2, -2, 24) + std::string(16, 0), 54, 40},
      {"8-bit behind 256 colours", InfoHeader(4, 1, 8) + std::string(1024 + 4, 0), 14 + 40 + 1024, 1064},
      {"8-bit pixels inside the colour table", InfoHeader(4, 1, 8) + std::string(1024 + 4, 0), 54, -1},
      {"8-bit with 2 colours used", InfoHeader(4, 1, 8, 0, 0, 2) + std::string(8 + 4, 0), 62, 48},
      {"offset past the end", InfoHeader(2, 2, 24) + std::string(16, 0), 1000, -1},
      {"offset before the header", InfoHeader(2, 2, 24) + std::string(16, 0), 10, -1},
      {"core header", std::string("\x0c\0\0\0", 4) + std::string(60, 0), 26, -1},
      {"108-byte header", std::string("\x6c\0\0\0", 4) + std::string(200, 0), 122, -1},
      {"zero width", InfoHeader(0, 2, 24) + std::string(16, 0), 54, -1},
      {"odd depth", InfoHeader(2, 2, 7) + std::string(16, 0), 54, -1},
      {"huge", InfoHeader(0x7FFFFFFF, 0x7FFFFFFF, 32) + std::string(16, 0), 54, -1},
      {"RLE8 within its size", InfoHeader(4, 4, 8, 1, 6) + std::string(1024 + 6, 0), 1078, 1064},
      {"RLE8 past the end", InfoHeader(4, 4, 8, 1, 60) + std::string(1024 + 6, 0), 1078, -1},
      {"PNG inside", InfoHeader(4, 4, 24, 5, 6) + std::string(100, 0), 54, -1},
      {"bitfields 32-bit", InfoHeader(1, 1, 32, 3) + std::string(12 + 4, 0), 66, 52},
  };
  for (const Case& k : cases)
    EXPECT_EQ(DibPixelsInBlock((const u8*)k.block.data(), (i64)k.block.size(), k.offsetInFile), k.expected)
        << k.what;
  // The 14-byte file header must begin with 'B','M'. The pixel offset is the 32-bit value at byte
  // 10.
  u8 file[14] = {'B', 'M'};
  PutLe32(file + 10, 54);
  EXPECT_EQ(BitmapPixelOffset(file, 14), 54);
  file[1] = 'A';
  EXPECT_EQ(BitmapPixelOffset(file, 14), -1);
}

// With an empty face and height 0, TitleFontFor gives height 33, weight 400 and Times New Roman.
// Only the exact spelling "Default" maps to that face. Style bit 2 sets weight 700, bits 8, 16 and
// 32 supply the three other styles (italic, underline, strike-out), and a long face name is cut to
// 31 characters.
TEST(BackgroundTitleStyle, FontsAndAutomaticColours) {
  TTitleFont plain = TitleFontFor(Text(), 0, 0);
  EXPECT_EQ(plain.Height, 33);
  EXPECT_EQ(plain.Weight, 400);
  EXPECT_STREQ(plain.Face.c_str(), "Times New Roman");
  EXPECT_STREQ(TitleFontFor("Default", 20, 0).Face.c_str(), "Times New Roman");
  EXPECT_STREQ(TitleFontFor("default", 20, 0).Face.c_str(), "default");  // a face name of its own
  TTitleFont styled = TitleFontFor("Arial", 48, 2 | 4 | 8 | 16 | 32);
  EXPECT_EQ(styled.Height, 48);
  EXPECT_EQ(styled.Weight, 900);  // heavy wins over bold
  EXPECT_EQ(styled.Italic + styled.Underline + styled.StrikeOut, 3);
  EXPECT_EQ(TitleFontFor("Arial", 1, 2).Weight, 700);
  EXPECT_EQ(TitleFontFor("Arial", 1, 1).Weight, 400);  // bit 0 means nothing
  EXPECT_EQ(TitleFontFor(std::string(40, 'F').c_str(), 1, 0).Face.Length(), 31);

  // Only an exact white background gets a grey title shadow at offset 2 and black banner text. Any
  // other colour, even 0xFFFFFE, gets a black shadow at offset 5 and white banner text.
  // TitleTextColor maps -1 to the chosen banner text colour and passes every other value through,
  // 0 included.
  TTextColors white = TextColorsFor(0xFFFFFF);
  EXPECT_EQ(white.TitleShadow, 0x808080u);
  EXPECT_EQ(white.TitleShadowOffset, 2);
  EXPECT_EQ(white.BannerShadow, 0xFFFFFFu);  // invisible on white
  EXPECT_EQ(white.BannerText, 0u);
  EXPECT_EQ(TitleTextColor(-1, white), 0u);
  TTextColors other = TextColorsFor(0xFFFFFE);
  EXPECT_EQ(other.TitleShadow, 0u);
  EXPECT_EQ(other.TitleShadowOffset, 5);
  EXPECT_EQ(other.BannerShadow, 0x808080u);
  EXPECT_EQ(other.BannerText, 0xFFFFFFu);
  EXPECT_EQ(TitleTextColor(-1, other), 0xFFFFFFu);
  EXPECT_EQ(TitleTextColor(0x123456, other), 0x123456u);
  EXPECT_EQ(TitleTextColor(0, white), 0u);
}

}  // namespace extract_test

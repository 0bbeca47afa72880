// Pictures in any common format become the bitmaps the installer loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "background/bitmap_file.h"
#include "builder/project/picture_check.h"
#include "builder/project/project.h"
#include "builder_fixture.h"

using ::testing::HasSubstr;

namespace {

// Colour index k = (x * 7 + y * 13) % colours sets all three channels, so at most colours distinct
// colours appear; with 5 colours, pixel (1, 0) has k = 2 and becomes (74, 0, 253).
RgbImage Pattern(int w, int h, int colours) {
  RgbImage image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int k = (x * 7 + y * 13) % colours;
      image.rgb.push_back((u8)(k * 37));
      image.rgb.push_back((u8)(k / 7));
      image.rgb.push_back((u8)(255 - k));
    }
  return image;
}

// A callback for stb's write-to-function API: context is the std::string that collects the encoded
// bytes.
void AppendBytes(void* context, void* data, int size) {
  auto* out = (std::string*)context;
  out->append((const char*)data, (size_t)size);
}

std::string Png(const RgbImage& image) {
  std::string out;
  // Three components per pixel, tightly packed rows of width * 3 bytes.
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 3, image.rgb.data(), image.width * 3);
  return out;
}

// The installer's own check: a 40-byte header and pixels inside the file.
bool StubLoads(const std::vector<u8>& file) {
  // 14 bytes is the bitmap file header that comes before the info header.
  if (file.size() < 14) return false;
  i64 offset = BitmapPixelOffset(file.data(), 14);
  // The pixel offset must be valid, and the pixels must lie within the data after the file header.
  return offset >= 0 && DibPixelsInBlock(file.data() + 14, (i64)file.size() - 14, offset) >= 0;
}

RgbImage Decoded(const std::vector<u8>& file) {
  RgbImage image;
  bool transparent = false;
  // An empty message means the picture decoded.
  EXPECT_EQ(DecodePicture(file, &image, &transparent), "");
  return image;
}

}  // namespace

TEST(BuilderPictures, BitmapsRoundTripInEightOrTwentyFourBits) {
  struct Case { int w, h, colours, bits; } cases[] = {
      {5, 3, 2, 8},       // few colours: a palette, rows padded to 4 bytes
      {33, 17, 256, 8},   // exactly 256 colours still fit a palette
      {33, 17, 300, 24},  // more do not
      {1, 1, 1, 24},      // one pixel: the palette would make it larger
  };
  for (const Case& k : cases) {
    RgbImage image = Pattern(k.w, k.h, k.colours);
    int bits = 0;
    // EncodeBitmap reports the bit depth it chose.
    std::vector<u8> file = EncodeBitmap(image, &bits);
    EXPECT_EQ(bits, k.bits) << k.w << "x" << k.h;
    EXPECT_TRUE(StubLoads(file));
    RgbImage back = Decoded(file);
    EXPECT_EQ(back.width, k.w);
    EXPECT_EQ(back.height, k.h);
    // The round trip is lossless in both depths.
    EXPECT_EQ(back.rgb, image.rgb) << k.w << "x" << k.h << " with " << k.colours << " colours";
  }
}

TEST(BuilderPictures, PngBecomesTheBitmapAndTheWizardPictureIsScaled) {
  TempFolder dir;
  RgbImage image = Pattern(40, 30, 5);
  ConvertedPicture background;
  ASSERT_EQ(ConvertPicture(dir.Write("bg.png", Png(image)), PictureRole::Background, &background), "");
  EXPECT_EQ(background.note, "");
  // Five colours fit a palette, so the PNG becomes an 8-bit bitmap.
  EXPECT_EQ(background.bits, 8);
  EXPECT_EQ(Decoded(background.bitmap).rgb, image.rgb);

  // Twice the size in each direction: every target pixel averages a 2 x 2 block.
  RgbImage big = Pattern(2 * kWizardPictureWidth, 2 * kWizardPictureHeight, 4);
  ConvertedPicture wizard;
  ASSERT_EQ(ConvertPicture(dir.Write("side.png", Png(big)), PictureRole::Wizard, &wizard), "");
  // The note implies a wizard picture of 162 x 314 pixels.
  EXPECT_THAT(wizard.note, HasSubstr("scaled from 324 x 628 to 162 x 314 pixels"));
  RgbImage scaled = Decoded(wizard.bitmap);
  ASSERT_EQ(scaled.width, kWizardPictureWidth);
  ASSERT_EQ(scaled.height, kWizardPictureHeight);
  // Checks the top-left target pixel: each channel is the 2 x 2 sum rounded to nearest, so a sum
  // of 5 gives (5 + 2) / 4 = 1.
  for (int c = 0; c < 3; c++) {
    int sum = 0;
    for (int dy = 0; dy < 2; dy++)
      for (int dx = 0; dx < 2; dx++) sum += big.rgb[((size_t)dy * big.width + dx) * 3 + c];
    EXPECT_EQ(scaled.rgb[c], (sum + 2) / 4);
  }

  ConvertedPicture exact;
  RgbImage right = Pattern(kWizardPictureWidth, kWizardPictureHeight, 3);
  ASSERT_EQ(ConvertPicture(dir.Write("exact.png", Png(right)), PictureRole::Wizard, &exact), "");
  // A picture already at the wizard size is not scaled and gets no note.
  EXPECT_EQ(exact.note, "");
  EXPECT_EQ(Decoded(exact.bitmap).rgb, right.rgb);
}

TEST(BuilderPictures, TransparencyAndUnreadableFiles) {
  TempFolder dir;
  // A half-transparent black pixel and a clear one, over white.
  const u8 rgba[8] = {0, 0, 0, 128, 10, 20, 30, 0};
  std::string png;
  stbi_write_png_to_func(AppendBytes, &png, 2, 1, 4, rgba, 8);
  ConvertedPicture clear;
  ASSERT_EQ(ConvertPicture(dir.Write("alpha.png", png), PictureRole::Background, &clear), "");
  EXPECT_THAT(clear.note, HasSubstr("transparent parts are drawn white"));
  // Black at alpha 128 over white gives 255 * (255 - 128) / 255 = 127 in each channel, and the
  // clear pixel becomes pure white.
  EXPECT_EQ(Decoded(clear.bitmap).rgb, (std::vector<u8>{127, 127, 127, 255, 255, 255}));

  ConvertedPicture none;
  EXPECT_THAT(ConvertPicture(dir.Write("notes.txt", "plain text"), PictureRole::Background, &none),
              HasSubstr("notes.txt\": cannot read it as PNG, JPEG, GIF or BMP"));
  // A missing file also reports that it cannot be read.
  EXPECT_THAT(ConvertPicture(dir / "missing.png", PictureRole::Background, &none), HasSubstr("cannot read"));
}

TEST(BuilderPictures, RunLengthBitmapsTheInstallerLoadsPassUnchanged) {
  // 4 x 2 pixels, 8-bit run-length: two runs of 4 and an end-of-bitmap mark.
  std::string rle = "\x04\x01\x00\x00\x04\x02\x00\x01";
  // The file header: "BM", 8 zero bytes, then a pixel offset of 0x436 = 1078 = 14 + 40 + 1024.
  std::string file = "BM" + std::string(8, '\0') + std::string("\x36\x04\0\0", 4);
  u8 info[40] = {};
  // The info header gives size 40, width 4, height 2, 1 plane, 8 bits, compression 1 (8-bit
  // run-length in the BMP format) and the size of the run-length data.
  PutLe32(info, 40);
  PutLe32(info + 4, 4);
  PutLe32(info + 8, 2);
  PutLe16(info + 12, 1);
  PutLe16(info + 14, 8);
  PutLe32(info + 16, 1);
  PutLe32(info + 20, (u32)rle.size());
  // A 256-entry palette of 4 bytes each, 1024 bytes in all, comes before the run-length data.
  file += std::string((const char*)info, 40) + std::string(1024, '\x40') + rle;
  TempFolder dir;
  ConvertedPicture kept;
  ASSERT_EQ(ConvertPicture(dir.Write("rle.bmp", file), PictureRole::Background, &kept), "");
  // The file is kept byte for byte, with no new encoding.
  EXPECT_EQ(std::string(kept.bitmap.begin(), kept.bitmap.end()), file);
  EXPECT_EQ(kept.bits, 8);
  // As the wizard's picture it would need scaling, which needs a picture the decoder reads.
  ConvertedPicture side;
  // The decoder cannot read this run-length file, so the wizard role, which needs scaling, fails.
  EXPECT_THAT(ConvertPicture(dir / "rle.bmp", PictureRole::Wizard, &side), HasSubstr("rle.bmp\": cannot read"));
}

TEST(BuilderPictures, PlacementSettingsThatDoNothingAreNoted) {
  TempFolder dir;
  dir.Write("payload/a.txt", "a");
  dir.Write("bg.png", Png(Pattern(100, 50, 2)));
  struct Case { std::string toml; std::string note; } cases[] = {
      {"[settings]\nBitmapOffsetX = 5\n", "project.toml:3:17: BitmapOffsetX: has no effect without [pictures] background"},
      {"[settings]\nBitmapTiled = true\nBitmapPosition = 2\n[pictures]\nbackground = \"bg.png\"\n",
       "BitmapPosition: is not used: a tiled picture starts at the top-left corner"},
      {"[settings]\nBitmapOffsetY = 9\n[pictures]\nbackground = \"bg.png\"\n",
       "BitmapOffsetY: is not used: a centred picture has no offsets"},
      {"[settings]\nBitmapPosition = 1\nBitmapOffsetX = 700\n[pictures]\nbackground = \"bg.png\"\n",
       "the 100 x 50 picture lies outside a 640 x 480 screen (at 700, 0)"},
  };
  for (const Case& k : cases) {
    // Each case rewrites the same project file, keeping the payload line first.
    dir.Write("project.toml", "files = \"payload\"\n" + k.toml);
    Project project = LoadProject(dir / "project.toml");
    // Each case must produce exactly one note.
    ASSERT_EQ(project.notes.size(), 1u) << k.toml;
    EXPECT_THAT(project.notes[0], HasSubstr(k.note));
  }
  // Position 3 together with an offset of 10 on a 100 x 50 picture gives no note.
  dir.Write("project.toml", "files = \"payload\"\n[settings]\nBitmapPosition = 3\nBitmapOffsetX = 10\n"
                            "[pictures]\nbackground = \"bg.png\"\n");
  EXPECT_TRUE(LoadProject(dir / "project.toml").notes.empty());
}

/*
 * Converts a picture file into the bitmap the stub loads. ConvertPicture reads the file, and
 * DecodePicture decodes it with stb_image and blends transparency onto white. ScalePicture fits a
 * wizard picture to the fixed wizard size, and EncodeBitmap writes an 8-bit palette or a 24-bit
 * bitmap, whichever is smaller. A file the decoder cannot read is kept as it is when it passes the
 * bitmap checks and, for the wizard, already has the wizard size.
 */
#include "builder/project/picture_check.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include <fmt/format.h>
#include <stb/stb_image.h>

#include "background/bitmap_file.h"

namespace {

// Bitmap rows are padded to a multiple of 4 bytes: 162 pixels take 486 bytes at 24 bits, padded to
// 488, and 164 at 8 bits.
int Stride(int width, int bits) { return (width * bits + 31) / 32 * 4; }

void PutHeaders(std::vector<u8>& b, const RgbImage& image, int bits, u32 colors) {
  // 54 is the 14-byte file header plus the 40-byte info header, and each palette colour takes 4
  // bytes after them.
  u32 offBits = 54 + 4 * colors;
  u32 imageSize = (u32)Stride(image.width, bits) * (u32)image.height;
  b.assign(offBits + imageSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutLe32(&b[2], (u32)b.size());
  PutLe32(&b[10], offBits);
  PutLe32(&b[14], 40);
  PutLe32(&b[18], (u32)image.width);
  PutLe32(&b[22], (u32)image.height);  // bottom row first
  PutLe16(&b[26], 1);
  PutLe16(&b[28], (u16)bits);
  PutLe32(&b[34], imageSize);
  PutLe32(&b[38], 2835);  // 72 dots per inch
  PutLe32(&b[42], 2835);
  PutLe32(&b[46], colors);
}

u32 PixelAt(const RgbImage& image, int x, int y) {
  const u8* p = &image.rgb[((size_t)y * image.width + x) * 3];
  return (u32)p[0] << 16 | (u32)p[1] << 8 | p[2];
}

}  // namespace

std::string DecodePicture(const std::vector<u8>& bytes, RgbImage* image, bool* hadTransparency) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, so alpha is always at index 3.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &channels, 4);
  if (!pixels) return fmt::format("cannot read it as PNG, JPEG, GIF or BMP ({})", stbi_failure_reason());
  image->width = w;
  image->height = h;
  image->rgb.resize((size_t)w * h * 3);
  *hadTransparency = false;
  for (size_t i = 0; i < (size_t)w * h; i++) {
    // Transparent parts become white, as the wizard's page beside the picture.
    int alpha = pixels[i * 4 + 3];
    if (alpha != 255) *hadTransparency = true;
    for (int c = 0; c < 3; c++)
      image->rgb[i * 3 + c] = (u8)((pixels[i * 4 + c] * alpha + 255 * (255 - alpha) + 127) / 255);
  }
  stbi_image_free(pixels);
  return "";
}

RgbImage ScalePicture(const RgbImage& image, int width, int height) {
  // Each target pixel is the average of the source area it covers (at least
  // the one source pixel under its centre when enlarging).
  RgbImage out;
  out.width = width;
  out.height = height;
  out.rgb.resize((size_t)width * height * 3);
  for (int y = 0; y < height; y++) {
    int y0 = (int)((long long)y * image.height / height);
    // Shrinking 324 columns to 162, target column 5 averages source columns 10 and 11. Enlarging
    // 81 to 162, targets 4 and 5 both take source 2, because the max keeps at least one pixel.
    int y1 = std::max(y0 + 1, (int)((long long)(y + 1) * image.height / height));
    for (int x = 0; x < width; x++) {
      int x0 = (int)((long long)x * image.width / width);
      int x1 = std::max(x0 + 1, (int)((long long)(x + 1) * image.width / width));
      unsigned long long sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; sy++)
        for (int sx = x0; sx < x1; sx++)
          for (int c = 0; c < 3; c++) sum[c] += image.rgb[((size_t)sy * image.width + sx) * 3 + c];
      unsigned long long n = (unsigned long long)(y1 - y0) * (x1 - x0);
      for (int c = 0; c < 3; c++) out.rgb[((size_t)y * width + x) * 3 + c] = (u8)((sum[c] + n / 2) / n);
    }
  }
  return out;
}

std::vector<u8> EncodeBitmap(const RgbImage& image, int* bits) {
  std::map<u32, u8> palette;
  // Stops counting once a 257th colour is found: the palette is then too big, and the remaining
  // pixels need not be seen.
  for (int y = 0; y < image.height && palette.size() <= 256; y++)
    for (int x = 0; x < image.width && palette.size() <= 256; x++)
      palette.emplace(PixelAt(image, x, y), 0);
  size_t size24 = 54 + (size_t)Stride(image.width, 24) * image.height;
  size_t size8 = 54 + 4 * palette.size() + (size_t)Stride(image.width, 8) * image.height;
  std::vector<u8> b;
  // For 162 x 314, the 8-bit file is 51550 bytes plus 4 per colour, against 153286 for 24 bits. A
  // 1 x 1 picture is 62 against 58, so it stays 24-bit.
  if (palette.size() <= 256 && size8 < size24) {
    *bits = 8;
    PutHeaders(b, image, 8, (u32)palette.size());
    u8 index = 0;
    for (auto& [color, slot] : palette) {
      // Indices follow the map's ascending colour order, and the fourth byte of each entry stays
      // zero.
      slot = index;
      u8* entry = &b[54 + 4 * (size_t)index++];
      entry[0] = (u8)color;          // blue
      entry[1] = (u8)(color >> 8);   // green
      entry[2] = (u8)(color >> 16);  // red
    }
    size_t offBits = 54 + 4 * palette.size();
    for (int y = 0; y < image.height; y++) {
      // The height is stored as a positive number, so the top image row goes to the last row in
      // the file.
      u8* row = &b[offBits + (size_t)(image.height - 1 - y) * Stride(image.width, 8)];
      for (int x = 0; x < image.width; x++) row[x] = palette[PixelAt(image, x, y)];
    }
  } else {
    *bits = 24;
    PutHeaders(b, image, 24, 0);
    for (int y = 0; y < image.height; y++) {
      u8* row = &b[54 + (size_t)(image.height - 1 - y) * Stride(image.width, 24)];
      for (int x = 0; x < image.width; x++) {
        const u8* p = &image.rgb[((size_t)y * image.width + x) * 3];
        row[x * 3] = p[2];
        row[x * 3 + 1] = p[1];
        row[x * 3 + 2] = p[0];
      }
    }
  }
  return b;
}

std::string ConvertPicture(const std::filesystem::path& path, PictureRole role, ConvertedPicture* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fmt::format("cannot read \"{}\"", path.string());
  std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RgbImage image;
  bool transparent = false;
  std::string problem = DecodePicture(bytes, &image, &transparent);
  if (!problem.empty()) {
    // A bitmap the installer loads as it is (such as run-length encoded ones,
    // which the decoder does not read) is taken unchanged.
    i64 offset = BitmapPixelOffset(bytes.data(), (i32)std::min<size_t>(bytes.size(), 14));
    bool usable = offset >= 0 && bytes.size() > 14 &&
                  DibPixelsInBlock(bytes.data() + 14, (i64)bytes.size() - 14, offset) >= 0;
    // Width is at byte 18 and height at 22, taken as an absolute value because a negative height
    // marks a bitmap stored top row first.
    int w = usable ? (int)GetLe32(&bytes[18]) : 0, h = usable ? std::abs((int)GetLe32(&bytes[22])) : 0;
    // Only the wizard picture must already have its exact size, as a bitmap the decoder cannot
    // read cannot be scaled.
    bool fits = role == PictureRole::Background || (w == kWizardPictureWidth && h == kWizardPictureHeight);
    if (!usable || !fits) return fmt::format("\"{}\": {}", path.string(), problem);
    out->bitmap = bytes;
    out->width = w;
    out->height = h;
    out->bits = GetLe16(&bytes[28]);
    return "";
  }
  std::vector<std::string> notes;
  if (transparent) notes.push_back("its transparent parts are drawn white");
  if (role == PictureRole::Wizard &&
      (image.width != kWizardPictureWidth || image.height != kWizardPictureHeight)) {
    notes.push_back(fmt::format("scaled from {} x {} to {} x {} pixels, the size of the wizard's picture",
                                image.width, image.height, kWizardPictureWidth, kWizardPictureHeight));
    image = ScalePicture(image, kWizardPictureWidth, kWizardPictureHeight);
  }
  out->bitmap = EncodeBitmap(image, &out->bits);
  out->width = image.width;
  out->height = image.height;
  for (const std::string& note : notes) out->note += (out->note.empty() ? "" : "; ") + note;
  return "";
}

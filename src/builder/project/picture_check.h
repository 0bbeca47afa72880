// Pictures for [pictures]: PNG, JPEG, GIF or BMP files in, the Windows bitmap
// the stub loads out (a 40-byte header, 24 bits per pixel, or 8 bits with a
// palette when the picture has at most 256 colours and that is smaller).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/types.h"

enum class PictureRole { Background, Wizard };

// The wizard's picture control: a picture of another size is scaled to it.
const int kWizardPictureWidth = 162, kWizardPictureHeight = 314;

struct RgbImage {
  int width = 0, height = 0;
  std::vector<u8> rgb;  // top row first, 3 bytes per pixel
};

struct ConvertedPicture {
  std::vector<u8> bitmap;  // the bitmap file's bytes
  int width = 0, height = 0, bits = 0;
  std::string note;  // what was changed, for the user; empty when nothing
};

// Empty when the picture was read and converted, else what is wrong with it.
std::string ConvertPicture(const std::filesystem::path& path, PictureRole role, ConvertedPicture* out);

// The parts, for the tests.
std::string DecodePicture(const std::vector<u8>& bytes, RgbImage* image, bool* hadTransparency);
RgbImage ScalePicture(const RgbImage& image, int width, int height);
std::vector<u8> EncodeBitmap(const RgbImage& image, int* bits);

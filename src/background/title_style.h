// What the title and the banner look like: fonts and colours from the
// settings. The drawing is in win32/title_texts.cpp.
#pragma once
#include "common/text.h"
#include "common/types.h"

struct TTitleFont {
  i32 Height;
  i32 Weight;  // 400 normal, 700 bold, 900 heavy
  u8 Italic, Underline, StrikeOut;
  Text Face;
};

// TitleFontStyle bits.
const u32 kTitleBold = 2, kTitleItalic = 4, kTitleUnderline = 8, kTitleStrikeOut = 16, kTitleHeavy = 32;

// An empty face or exactly "Default" (letter case counts) means Times New
// Roman; a size of 0 or less means 33; heavy wins over bold.
TTitleFont TitleFontFor(const Text& face, i32 size, u32 style);

// The colours of both texts and the title shadow's offset. They depend only
// on whether the background colour is white, whatever the window shows.
struct TTextColors {
  u32 TitleShadow, TitleAutomatic, BannerShadow, BannerText;
  i32 TitleShadowOffset;
};
const i32 kBannerShadowOffset = 2;
TTextColors TextColorsFor(u32 backgroundColor);

// TitleColor when it is 0 or more, otherwise the automatic colour.
u32 TitleTextColor(i32 titleColor, const TTextColors& colors);

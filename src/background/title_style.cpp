/*
 * Turns the title settings into a font description, and picks the text colours from the background
 * colour alone.
 */
#include "background/title_style.h"

#include "background/gradient.h"

TTitleFont TitleFontFor(const Text& face, i32 size, u32 style) {
  TTitleFont font;
  font.Height = size > 0 ? size : 33;
  // Heavy is tested first, so style 34, bold plus heavy, gives weight 900.
  font.Weight = (style & kTitleHeavy) ? 900 : (style & kTitleBold) ? 700 : 400;
  font.Italic = (style & kTitleItalic) ? 1 : 0;
  font.Underline = (style & kTitleUnderline) ? 1 : 0;
  font.StrikeOut = (style & kTitleStrikeOut) ? 1 : 0;
  // A longer face is cut to its first 31 characters.
  font.Face = (face.Empty() || face == "Default") ? Text("Times New Roman") : face.Left(31);
  return font;
}

TTextColors TextColorsFor(u32 backgroundColor) {
  const u32 white = MakeRgb(255, 255, 255), grey = MakeRgb(128, 128, 128), black = 0;
  bool onWhite = backgroundColor == white;
  TTextColors colors;
  colors.TitleShadow = onWhite ? grey : black;
  colors.TitleAutomatic = onWhite ? black : white;
  colors.TitleShadowOffset = onWhite ? 2 : 5;
  colors.BannerShadow = onWhite ? white : grey;
  colors.BannerText = onWhite ? black : white;
  return colors;
}

u32 TitleTextColor(i32 titleColor, const TTextColors& colors) {
  // With a negative TitleColor, the text is white on any background except pure white, where it is
  // black.
  return titleColor >= 0 ? (u32)titleColor : colors.TitleAutomatic;
}

#include "background/win32/title_texts.h"

#include "background/title_style.h"
#include "startup/settings.h"

namespace {

const int kTitleMargin = 28, kTitleBottom = 100;
const int kBannerRight = 12, kBannerBottom = 10;
const WCHAR kBannerText[] = L"Quorvix!\u00AE Setup";

// The title is text in the package's code page (the system's when the package
// records none). Drawn through the wide-character calls, it shows in that code
// page's letters whatever character set the font was asked for. The buffer is
// not on the stack, where the stub's functions take less than a page.
WCHAR WideTitle[2048];

void ConvertTitle(const Text& text) {
  int length = MultiByteToWideChar(Settings.CodePage ? Settings.CodePage : CP_ACP, 0, text.c_str(), text.Length(),
                                   WideTitle, 2047);
  if (length <= 0) length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), text.Length(), WideTitle, 2047);
  WideTitle[length > 0 ? length : 0] = 0;
}

HFONT CreateTitleFont() {
  TTitleFont titleFont = TitleFontFor(Settings.TitleFont, Settings.TitleFontSize, Settings.TitleFontStyle);
  LOGFONTW font;
  ZeroMemory(&font, sizeof font);
  font.lfHeight = titleFont.Height;
  font.lfWeight = titleFont.Weight;
  font.lfItalic = titleFont.Italic;
  font.lfUnderline = titleFont.Underline;
  font.lfStrikeOut = titleFont.StrikeOut;
  font.lfCharSet = ANSI_CHARSET;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH;
  // The face is named in the package's code page, as the title is.
  ConvertTitle(titleFont.Face);
  lstrcpynW(font.lfFaceName, WideTitle, LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

HFONT CreateBannerFont() {
  LOGFONTA font;
  ZeroMemory(&font, sizeof font);
  font.lfHeight = 16;
  font.lfWidth = 6;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = ANSI_CHARSET;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

// Selects a font, the transparent mode and a text colour, and puts the DC's
// own back when it goes.
class TextPen {
 public:
  TextPen(HDC dc, HFONT font, COLORREF color) : dc_(dc), font_(font) {
    previousColor_ = SetTextColor(dc, color);
    previousMode_ = SetBkMode(dc, TRANSPARENT);
    previousFont_ = font ? SelectObject(dc, font) : nullptr;
  }
  ~TextPen() {
    if (font_) {
      SelectObject(dc_, previousFont_);
      DeleteObject(font_);
    }
    SetBkMode(dc_, previousMode_);
    SetTextColor(dc_, previousColor_);
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previousFont_;
  COLORREF previousColor_;
  int previousMode_;
};

}  // namespace

RECT DrawTitle(HDC dc, const RECT& client) {
  TTextColors colors = TextColorsFor((u32)Settings.BackgroundColor);
  RECT place = client;
  place.left = client.left + kTitleMargin;
  place.top = kTitleMargin;
  place.bottom = kTitleBottom;

  TextPen pen(dc, CreateTitleFont(), colors.TitleShadow);
  ConvertTitle(Settings.BackgroundTitle);  // after the font, whose face passed through the same buffer
  // Only the title's own line breaks break it.
  RECT bounds = place;
  DrawTextW(dc, WideTitle, -1, &bounds, DT_CALCRECT | DT_NOPREFIX);
  place = bounds;
  int d = colors.TitleShadowOffset;
  RECT covered = {bounds.left - d, bounds.top - d, bounds.right, bounds.bottom};

  if (Settings.TextShadow) {
    DrawTextW(dc, WideTitle, -1, &place, DT_NOPREFIX);
    place.left -= d;
    place.top -= d;
  }
  SetTextColor(dc, TitleTextColor(Settings.TitleColor, colors));
  DrawTextW(dc, WideTitle, -1, &place, DT_NOPREFIX);
  return covered;
}

void DrawBanner(HDC dc, const RECT& client) {
  if (!Settings.ShowBanner) return;
  TTextColors colors = TextColorsFor((u32)Settings.BackgroundColor);
  TextPen pen(dc, CreateBannerFont(), colors.BannerShadow);
  SIZE extent = {0, 0};
  int length = (int)(sizeof kBannerText / sizeof kBannerText[0]) - 1;
  GetTextExtentPoint32W(dc, kBannerText, length, &extent);
  RECT place = client;
  place.left = client.right - kBannerRight - extent.cx;
  place.top = client.bottom - kBannerBottom - extent.cy;
  if (Settings.TextShadow) {
    DrawTextW(dc, kBannerText, length, &place, DT_NOPREFIX | DT_SINGLELINE);
    place.left -= kBannerShadowOffset;
    place.top -= kBannerShadowOffset;
  }
  SetTextColor(dc, colors.BannerText);
  DrawTextW(dc, kBannerText, length, &place, DT_NOPREFIX | DT_SINGLELINE);
}

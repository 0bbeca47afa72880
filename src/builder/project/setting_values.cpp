/*
 * Turns readable setting values into the numbers the data block stores: "#RRGGBB" and system
 * colour names become colour values, style names become TitleFontStyle bits, and any line break
 * becomes CR LF. Lookups are case-insensitive through Lower.
 */
#include "builder/project/setting_values.h"

#include <cctype>
#include <cstring>

namespace {

// The index in this list is the value stored with the high bit, so entries must not be reordered.
const char* const kSystemColours[] = {
    "scrollbar",     "background",      "activecaption",       "inactivecaption", "menu",
    "window",        "windowframe",     "menutext",            "windowtext",      "captiontext",
    "activeborder",  "inactiveborder",  "appworkspace",        "highlight",       "highlighttext",
    "btnface",       "btnshadow",       "graytext",            "btntext",         "inactivecaptiontext",
    "btnhighlight",  "3ddkshadow",      "3dlight",             "infotext",        "infobk",
};

std::string Lower(std::string text) {
  for (char& c : text) c = (char)std::tolower((unsigned char)c);
  return text;
}

}  // namespace

bool ParseColourName(const std::string& text, i32& colour) {
  if (text.size() == 7 && text[0] == '#') {
    u32 rgb = 0;
    for (size_t i = 1; i < 7; i++) {
      if (!std::isxdigit((unsigned char)text[i])) return false;
      // Each hex digit shifts the value left by four bits, e.g. "#FF8000" builds 0xFF8000.
      rgb = rgb * 16 + (u32)(std::isdigit((unsigned char)text[i]) ? text[i] - '0'
                                                                  : std::tolower(text[i]) - 'a' + 10);
    }
    u32 r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The bytes are swapped into COLORREF order: red 0xFF, green 0x80, blue 0 gives 0x000080FF.
    colour = (i32)(r | (g << 8) | (b << 16));
    return true;
  }
  std::string name = Lower(text);
  // SystemColourName returns null past the end, which stops the loop; "btnface" at index 15 gives
  // 0x8000000F.
  for (u32 i = 0; SystemColourName(i); i++) {
    if (name == SystemColourName(i)) {
      colour = (i32)(0x80000000u | i);
      return true;
    }
  }
  return false;
}

const char* SystemColourName(u32 index) {
  return index < sizeof kSystemColours / sizeof kSystemColours[0] ? kSystemColours[index] : nullptr;
}

u32 FontStyleBit(const std::string& name) {
  std::string n = Lower(name);
  if (n == "bold") return 2;
  if (n == "italic") return 4;
  if (n == "underline") return 8;
  if (n == "strikeout" || n == "strike-out") return 16;
  if (n == "heavy") return 32;
  return 0;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\r') {
      out += "\r\n";
      // A CR followed by LF is one break, so the LF is skipped: "a\r\nb\nc\r" becomes
      // "a\r\nb\r\nc\r\n".
      if (i + 1 < text.size() && text[i + 1] == '\n') i++;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

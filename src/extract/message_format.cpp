/*
 * Fills the "%d" and "%s" places of a message pattern with one number and one text. The three
 * public calls differ only in which of the two they pass, and "%%" gives a single "%".
 */
#include "extract/message_format.h"

#include "common/divide.h"

namespace {

Text DecimalText(i64 value) {
  char digits[24];
  i32 n = 0;
  // Negating in unsigned arithmetic keeps the smallest i64 valid. The digits come out lowest first
  // and are reversed below, so -305 gives 5, 0, 3 and then "-305".
  u64 magnitude = value < 0 ? (u64)0 - (u64)value : (u64)value;
  do {
    u64 digit;
    magnitude = DivideU64(magnitude, 10, &digit);
    digits[n++] = (char)('0' + digit);
  } while (magnitude != 0);
  Text result;
  if (value < 0) result += '-';
  while (n > 0) result += digits[--n];
  return result;
}

// numbers and texts: the values for the "%d" and "%s" places, each used once.
Text Fill(const Text& pattern, const i64* number, const Text* text) {
  Text out;
  for (i32 i = 0; i < pattern.Length(); i++) {
    char c = pattern[i];
    char next = i + 1 < pattern.Length() ? pattern[i + 1] : 0;
    if (c == '%' && next == 'd' && number) {
      out += DecimalText(*number);
      // Clearing the pointer uses each value once: "%d of %d" with 5 gives "5 of %d".
      number = nullptr;
      i++;
    } else if (c == '%' && next == 's' && text) {
      out += *text;
      text = nullptr;
      i++;
    } else if (c == '%' && next == '%') {
      out += '%';
      i++;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Text FormatNumberText(const Text& pattern, i64 number, const Text& text) { return Fill(pattern, &number, &text); }
Text FormatText(const Text& pattern, const Text& text) { return Fill(pattern, nullptr, &text); }
Text FormatNumber(const Text& pattern, i64 number) { return Fill(pattern, &number, nullptr); }

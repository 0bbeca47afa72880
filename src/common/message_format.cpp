/*
 * Fills the first "%d" of a pattern with a decimal number and the first "%s" with a text, and
 * copies every other character. The three public calls differ only in which of the two values they
 * pass to Fill; a null value leaves its place as literal text.
 */
#include "common/message_format.h"

#include "common/divide.h"

namespace {

Text DecimalText(i64 value) {
  char digits[24];
  i32 n = 0;
  // The negation is done in unsigned arithmetic, so the most negative i64 still gives its true
  // magnitude.
  u64 magnitude = value < 0 ? (u64)0 - (u64)value : (u64)value;
  do {
    u64 digit;
    // Digits come out lowest first, e.g. 407 gives 7, 0, 4, and are emitted in reverse below.
    magnitude = DivideU64(magnitude, 10, &digit);
    digits[n++] = (char)('0' + digit);
  } while (magnitude != 0);
  Text result;
  if (value < 0) result += '-';
  while (n > 0) result += digits[--n];
  return result;
}

// number and text: the values for the "%d" and "%s" places, each used once.
Text Fill(const char* pattern, const i64* number, const Text* text) {
  Text out;
  for (const char* p = pattern; *p; p++) {
    if (p[0] == '%' && p[1] == 'd' && number) {
      out += DecimalText(*number);
      // Clearing the pointer makes a second "%d" stay as literal text.
      number = nullptr;
      p++;
    } else if (p[0] == '%' && p[1] == 's' && text) {
      out += *text;
      text = nullptr;
      p++;
    } else {
      out += *p;
      // "%%" is written as a single "%". Skipping the second character also stops it from starting
      // a "%d" or "%s".
      if (p[0] == '%' && p[1] == '%') p++;
    }
  }
  return out;
}

}  // namespace

Text FormatNumberText(const char* pattern, i64 number, const Text& text) { return Fill(pattern, &number, &text); }
Text FormatText(const char* pattern, const Text& text) { return Fill(pattern, nullptr, &text); }
Text FormatNumber(const char* pattern, i64 number) { return Fill(pattern, &number, nullptr); }

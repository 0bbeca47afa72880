/*
 * Case-insensitive comparison and search for Text, done by making upper-case copies with
 * AnsiUpperBuffer and comparing or searching those copies; the arguments themselves are not
 * changed. The const char* overloads wrap their argument in a Text and forward to the Text
 * versions.
 */
#include "common/text_case.h"

#include "common/charset.h"

Text AnsiUpper(const Text& text) {
  Text upper(text);
  AnsiUpperBuffer(upper.Data(), upper.Length());
  return upper;
}

Text AnsiLower(const Text& text) {
  Text lower(text);
  AnsiLowerBuffer(lower.Data(), lower.Length());
  return lower;
}

bool StartsWithIgnoringCase(const Text& text, const Text& prefix) {
  if (text.Length() < prefix.Length()) return false;
  // Only the first prefix.Length() bytes are copied and upper-cased, so a long text costs no more
  // than its prefix.
  Text head(text.c_str(), prefix.Length());
  AnsiUpperBuffer(head.Data(), head.Length());  // in place: one copy, as for the prefix
  return head == AnsiUpper(prefix);
}

bool StartsWithIgnoringCase(const Text& text, const char* prefix) { return StartsWithIgnoringCase(text, Text(prefix)); }

bool SameTextIgnoringCase(const Text& a, const Text& b) {
  // Equal lengths turn the prefix test into a whole-text test: "Abc" against "aBC" passes both
  // checks.
  return a.Length() == b.Length() && StartsWithIgnoringCase(a, b);
}

bool SameTextIgnoringCase(const Text& a, const char* b) { return SameTextIgnoringCase(a, Text(b)); }

i32 FindIgnoringCase(const Text& text, const Text& what, i32 from) {
  if (what.Empty()) return -1;
  // Offsets found in the upper-cased copy are offsets in text, because the in-place conversion
  // keeps the length.
  return AnsiUpper(text).Find(AnsiUpper(what).c_str(), from);
}

i32 FindIgnoringCase(const Text& text, const char* what) { return FindIgnoringCase(text, Text(what)); }

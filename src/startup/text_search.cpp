/*
 * Finds a pattern in a byte buffer, letter case ignored unless asked otherwise. SetPattern builds
 * the fold and shift tables and must come first. FirstMatch resets the scan over a buffer,
 * NextMatch goes on behind the last match, and FindPattern wraps one search.
 */
#include "startup/text_search.h"

#include "common/charset.h"

void TTISearch::SetPattern(const Text& pattern, bool caseSensitive) {
  Pattern = pattern;
  CaseSensitive = caseSensitive;
  PatternLength = Pattern.Length();
  for (i32 c = 0; c < 256; c++) {
    char folded = (char)c;
    if (!CaseSensitive) AnsiLowerBuffer(&folded, 1);
    FoldTable[c] = (u8)folded;
  }
  // A byte missing from the pattern skips the whole window plus one; for "ab", "a" shifts 2, "b"
  // shifts 1, and any other byte 3.
  for (i32 c = 0; c < 256; c++) ShiftTable[c] = PatternLength + 1;
  // Later positions overwrite earlier ones: the last occurrence of a byte decides.
  for (i32 i = 1; i <= PatternLength; i++)
    ShiftTable[FoldTable[(u8)Pattern[i - 1]]] = PatternLength + 1 - i;
}

i32 TTISearch::FirstMatch(const void* buffer, i32 length) {
  Buffer = (const u8*)buffer;
  BufferLength = length;
  Found = false;
  MatchPos = 0;
  MatchCount = 0;
  Position = 0;
  // A short buffer returns 0 with Found false, which a match at 0 also returns, so callers must
  // read Found.
  if (BufferLength < PatternLength) return 0;
  return Search();
}

i32 TTISearch::NextMatch() {
  Found = false;
  return Search();
}

bool TTISearch::MatchesAt(i32 offset) const {
  for (i32 i = PatternLength - 1; i >= 0; i--)
    if (FoldTable[Buffer[offset + i]] != FoldTable[(u8)Pattern[i]]) return false;
  return true;
}

i32 TTISearch::Search() {
  i32 s = Position;
  // Only windows lying wholly inside the buffer are compared.
  while (s <= BufferLength - PatternLength) {
    if (MatchesAt(s)) {
      Found = true;
      MatchCount++;
      MatchPos = s;
      // The next search starts behind the match, so matches never overlap.
      Position = s + PatternLength;
      return s;
    }
    if (s + PatternLength >= BufferLength) break;
    // The byte just after the window picks the shift; the check above makes sure that byte exists.
    s += ShiftTable[FoldTable[Buffer[s + PatternLength]]];
  }
  Position = BufferLength;
  return 0;
}

i32 FindPattern(const void* buffer, const Text& pattern, i32 length) {
  TTISearch search;
  search.SetPattern(pattern, false);
  search.FirstMatch(buffer, length);
  return search.Found ? search.MatchPos : -1;
}

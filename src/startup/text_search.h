// Byte-pattern search over a buffer (quick search: the shift comes from the byte
// just behind the window), optionally ignoring letter case.
#pragma once
#include "common/text.h"
#include "common/types.h"

struct TTISearch {
  const u8* Buffer = nullptr;
  Text Pattern;
  i32 MatchCount = 0;
  i32 Position = 0;  // offset of the next window to try
  i32 PatternLength = 0;
  i32 BufferLength = 0;
  i32 ShiftTable[256] = {};
  u8 FoldTable[256] = {};
  bool Found = false;
  i32 MatchPos = 0;
  bool CaseSensitive = false;

  void SetPattern(const Text& pattern, bool caseSensitive);
  // Both return the offset of the match, or 0 with Found off when there is none.
  i32 FirstMatch(const void* buffer, i32 length);
  i32 NextMatch();

 private:
  i32 Search();
  bool MatchesAt(i32 offset) const;
};

// Offset of the first occurrence of the pattern in the first length bytes,
// letter case ignored; -1 when it does not occur.
i32 FindPattern(const void* buffer, const Text& pattern, i32 length);

// Comparisons that ignore letter case compare the ANSI upper-case forms.
#pragma once
#include "common/text.h"

Text AnsiUpper(const Text& text);
Text AnsiLower(const Text& text);
bool SameTextIgnoringCase(const Text& a, const Text& b);
// For names written in the program: the text is made once, here, not at every call.
bool SameTextIgnoringCase(const Text& a, const char* b);
// Whether text begins with prefix, letter case aside.
bool StartsWithIgnoringCase(const Text& text, const Text& prefix);
bool StartsWithIgnoringCase(const Text& text, const char* prefix);
// Offset of the first occurrence of what at or after from, or -1; an empty what is never found.
i32 FindIgnoringCase(const Text& text, const Text& what, i32 from = 0);
i32 FindIgnoringCase(const Text& text, const char* what);

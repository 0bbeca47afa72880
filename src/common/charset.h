// Letter case and code-page conversion of 8-bit texts. On Windows these are the
// system's locale-aware conversions; natively they change only ASCII letters
// and leave other bytes alone.
#pragma once
#include "common/types.h"

void AnsiUpperBuffer(char* text, i32 length);
void AnsiLowerBuffer(char* text, i32 length);
// OEM code page to ANSI code page, the same number of bytes, in place.
void OemToAnsiBuffer(char* text, i32 length);

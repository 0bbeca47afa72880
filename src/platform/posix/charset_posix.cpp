#include "common/charset.h"

void AnsiUpperBuffer(char* text, i32 length) {
  for (i32 i = 0; i < length; i++)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = (char)(text[i] - 32);
}

void AnsiLowerBuffer(char* text, i32 length) {
  for (i32 i = 0; i < length; i++)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = (char)(text[i] + 32);
}

// Packages are made for code page 936, where the OEM and ANSI pages are the same.
void OemToAnsiBuffer(char*, i32) {}

/*
 * Thin in-place wrappers over the ANSI code page case conversions and the OEM-to-ANSI conversion;
 * a non-positive length does nothing.
 */
#include <windows.h>

#include "common/charset.h"

void AnsiUpperBuffer(char* text, i32 length) {
  if (length > 0) CharUpperBuffA(text, (DWORD)length);
}

void AnsiLowerBuffer(char* text, i32 length) {
  if (length > 0) CharLowerBuffA(text, (DWORD)length);
}

void OemToAnsiBuffer(char* text, i32 length) {
  if (length > 0) OemToCharBuffA(text, text, (DWORD)length);
}

/*
 * Implements the code-page conversions with the Windows API, always going through UTF-16:
 * MultiByteToWideChar decodes and WideCharToMultiByte encodes. IsValidCodePage decides support,
 * and MB_ERR_INVALID_CHARS makes bytes a page does not define fail. ConvertFromUtf8 converts one
 * character at a time, so that a failure points at the character that caused it.
 */
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "builder/util/codepage.h"

bool CodePageSupported(int codePage) { return IsValidCodePage((UINT)codePage) != 0; }

std::string ConvertToUtf8(const std::string& bytes, int codePage) {
  // Empty input returns early; the size queries below give 0 for it.
  if (bytes.empty()) return bytes;
  // The first call only measures the UTF-16 length; the second call fills the buffer.
  int wideLength = MultiByteToWideChar((UINT)codePage, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
  std::wstring wide((size_t)wideLength, L'\0');
  MultiByteToWideChar((UINT)codePage, 0, bytes.data(), (int)bytes.size(), &wide[0], wideLength);
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string out((size_t)length, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &out[0], length, nullptr, nullptr);
  return out;
}

bool ReadsInCodePage(const std::string& bytes, int codePage) {
  // An empty text counts as readable. Otherwise a result of 0 means some byte is not a character
  // of the page.
  return bytes.empty() || MultiByteToWideChar((UINT)codePage, MB_ERR_INVALID_CHARS, bytes.data(), (int)bytes.size(),
                                              nullptr, 0) > 0;
}

CodePageResult ConvertFromUtf8(const std::string& utf8, int codePage) {
  CodePageResult result;
  if (utf8.empty()) {
    result.ok = true;
    return result;
  }
  // One character at a time, so that a failure names the character.
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char lead = (unsigned char)utf8[i];
    // Uses the same lead-byte rule as DescribeCharacterAt, so badOffset lands on the start of the
    // failing character.
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off at the end is passed as it is, and MB_ERR_INVALID_CHARS then makes it
    // fail.
    if (i + length > utf8.size()) length = utf8.size() - i;
    wchar_t wide[4];
    int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + i, (int)length,
                                         wide, 4);
    char narrow[8];
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS together with usedDefault makes a character without an exact byte form
    // fail, instead of becoming a look-alike or the default character.
    int narrowLength = wideLength <= 0 ? 0
                       : WideCharToMultiByte((UINT)codePage, WC_NO_BEST_FIT_CHARS, wide, wideLength,
                                             narrow, sizeof narrow, nullptr, &usedDefault);
    if (narrowLength <= 0 || usedDefault) {
      result.badOffset = i;
      return result;
    }
    out.append(narrow, (size_t)narrowLength);
    i += length;
  }
  result.ok = true;
  result.bytes = std::move(out);
  return result;
}
#endif

/*
 * Helpers that work on a Text in place or return a changed copy: removing and adding quotes,
 * trimming, splitting off the folder part of a path, capitalising, and reading digits. Several are
 * built from the others; for example, QuoteIfSpaces first strips trailing zero bytes and then
 * removes quotes with RemoveChar.
 */
#include "common/path_text.h"

#include <string.h>

#include "common/text_case.h"

Text AddBackslash(const Text& text) {
  Text result(text);
  if (!result.Empty() && result.Last() != '\\') result += '\\';
  return result;
}

Text StripTrailingNuls(const Text& text) {
  i32 n = text.Length();
  while (n > 0 && text[n - 1] == 0) n--;
  return text.Left(n);
}

void RemoveChar(Text& text, char c) {
  i32 kept = 0;
  for (i32 i = 0; i < text.Length(); i++)
    if (text[i] != c) text.Data()[kept++] = text[i];
  text.Resize(kept);
}

Text Unquote(const Text& text) {
  Text result(text);
  RemoveChar(result, '"');
  return result;
}

Text QuoteIfSpaces(const Text& text) {
  Text result = StripTrailingNuls(text);
  RemoveChar(result, '"');
  if (!result.Contains(' ')) return result;
  Text quoted("\"");
  quoted += result;
  quoted += '"';
  return quoted;
}

Text CapitalizeWords(const Text& text) {
  Text result = AnsiLower(text);
  for (i32 i = 0; i < result.Length(); i++) {
    // A word starts at position 0 or after a space, "/" or "\", e.g. "c:\program files" gives
    // "C:\Program Files".
    bool wordStart = i == 0 || result[i - 1] == ' ' || result[i - 1] == '/' || result[i - 1] == '\\';
    char c = result[i];
    if (wordStart && c >= 'a' && c <= 'z') result.Data()[i] = (char)(c - 'a' + 'A');
  }
  return result;
}

i32 DigitsValue(const Text& text) {
  u64 value = 0;
  for (i32 i = 0; i < text.Length(); i++) {
    char c = text[i];
    if (c < '0' || c > '9') continue;
    value = value * 10 + (u64)(c - '0');
    // The check runs after every digit, so the u64 never overflows: before the test it is at most
    // 10 * 0xFFFFFFFF + 9.
    if (value > 0xFFFFFFFFu) return 0;
  }
  // Values up to 0xFFFFFFFF keep their 32 bits: they are written as DWORDs.
  return (i32)(u32)value;
}

Text TextFromBuffer(const void* buffer, u16 length) {
  const char* bytes = (const char*)buffer;
  const void* zero = memchr(bytes, 0, length);
  return Text(bytes, zero ? (i32)((const char*)zero - bytes) : (i32)length);
}

void SlashesToBackslashes(Text& text) {
  for (i32 i = 0; i < text.Length(); i++)
    if (text[i] == '/') text.Data()[i] = '\\';
}

i32 FolderPartLength(const Text& path) {
  i32 length = 0;
  for (i32 i = 0; i < path.Length(); i++)
    if (path[i] == '\\' || path[i] == ':') length = i + 1;
  return length;
}

// FindLast gives -1 when there is no backslash, so Left(0) returns an empty text.
Text UpToLastBackslash(const Text& path) { return path.Left(path.FindLast('\\') + 1); }

bool HasFolderSeparator(const Text& name) { return name.Contains('\\') || name.Contains('/'); }

Text TrimSpaces(const Text& text) {
  i32 start = 0, end = text.Length();
  while (start < end && text[start] == ' ') start++;
  while (end > start && text[end - 1] == ' ') end--;
  // A text of only spaces leaves start equal to end, and Mid then returns an empty text.
  return text.Mid(start, end - start);
}

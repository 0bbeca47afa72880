/*
 * Splits a command line into the program path and its parameters, and finds switches and
 * NAME=value parameters in it. SplitCommandLine puts the pointer array and the copied texts into
 * one malloc block, so the single free in FreeCommandLine releases all of it. The lookups take a
 * split line, skip Params[0], and compare names after upper-casing both sides with
 * AnsiUpperBuffer.
 */
#include "startup/command_line.h"

#include <stdlib.h>
#include <string.h>

#include "common/charset.h"
#include "common/text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Copies one parameter after the program path from `p` into `out`; returns the
// position behind it.
const char* CopyParameter(const char* p, char*& out) {
  bool quoted = false;
  // A blank ends the parameter only outside quotes.
  while (*p && (quoted || !IsBlank(*p))) {
    if (*p == '\\') {
      i32 slashes = 0;
      while (*p == '\\') slashes++, p++;
      if (*p != '"') {
        while (slashes--) *out++ = '\\';
        continue;
      }
      for (i32 i = 0; i < slashes / 2; i++) *out++ = '\\';
      // Example: three backslashes and a quote give one backslash and a literal quote; two
      // backslashes and a quote give one backslash, and the quote toggles quoting.
      if (slashes % 2) {
        *out++ = *p++;
        continue;
      }
    }
    if (*p == '"') {
      // Inside quotes, "" gives one literal quote and quoting goes on.
      if (quoted && p[1] == '"') {
        *out++ = '"';
        p += 2;
      } else {
        quoted = !quoted;
        p++;
      }
      continue;
    }
    *out++ = *p++;
  }
  *out++ = 0;
  return p;
}

const char* CopyProgramPath(const char* p, char*& out) {
  // A quoted path ends at the next quote, with no escapes; an unclosed quote runs to the end of
  // the line.
  if (*p == '"') {
    p++;
    while (*p && *p != '"') *out++ = *p++;
    if (*p) p++;
  } else {
    while (*p && !IsBlank(*p)) *out++ = *p++;
  }
  *out++ = 0;
  return p;
}

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) p++;
  return p;
}

bool EqualsIgnoringCase(const char* a, i32 aLength, const Text& upperName) {
  Text upper(a, aLength);
  AnsiUpperBuffer(upper.Data(), upper.Length());
  return upper == upperName;
}

}  // namespace

bool SplitCommandLine(const char* line, TCommandLine& out) {
  out.Params = nullptr;
  out.Count = 0;
  if (!line) line = "";
  // A command line of n bytes holds at most n/2+1 parameters, each no longer than
  // its source, plus a terminating zero each.
  size_t length = strlen(line);
  size_t slots = length / 2 + 2;
  // The text area follows the pointer array in the same block. Example: "ab c" has length 4,
  // giving 4 slots and 4 + 4 bytes of text.
  char** params = (char**)malloc(slots * sizeof(char*) + length + slots);
  if (!params) return false;
  char* text = (char*)(params + slots);

  const char* p = line;
  i32 count = 0;
  // Params[0] is the program path, which is why Count ends up one less than the number of entries
  // filled.
  params[count++] = text;
  p = CopyProgramPath(p, text);
  // Trailing blanks add no empty parameter.
  for (p = SkipBlanks(p); *p; p = SkipBlanks(p)) {
    params[count++] = text;
    p = CopyParameter(p, text);
  }
  out.Params = params;
  out.Count = count - 1;
  return true;
}

void FreeCommandLine(TCommandLine& cmd) {
  free(cmd.Params);
  cmd.Params = nullptr;
  cmd.Count = 0;
}

bool FindSwitch(const char* name, const TCommandLine& cmd) {
  Text upperName(name);
  AnsiUpperBuffer(upperName.Data(), upperName.Length());
  for (i32 i = 1; i <= cmd.Count; i++) {
    const char* param = cmd.Params[i];
    i32 length = (i32)strlen(param);
    if (EqualsIgnoringCase(param, length, upperName)) return true;
    // Characters 2 to 256: the rest of the parameter, at most 255 of them.
    i32 rest = length > 1 ? length - 1 : 0;
    if (rest > 255) rest = 255;
    // Example: "/auto" has length 5, so "auto" is compared.
    if (length > 0 && EqualsIgnoringCase(param + 1, rest, upperName)) return true;
  }
  return false;
}

const char* FindSwitchValue(const char* name, const TCommandLine& cmd) {
  Text upperName(name);
  AnsiUpperBuffer(upperName.Data(), upperName.Length());
  i32 nameLength = upperName.Length();
  for (i32 i = 1; i <= cmd.Count; i++) {
    const char* param = cmd.Params[i];
    i32 length = (i32)strlen(param);
    // The whole parameter is tried first, then the parameter after its first character. The length
    // test ensures the "=" lies inside the parameter, and "LOG=" yields an empty value.
    for (i32 skip = 0; skip <= 1 && skip < length; skip++) {
      const char* p = param + skip;
      if (length - skip > nameLength && p[nameLength] == '=' && EqualsIgnoringCase(p, nameLength, upperName))
        return p + nameLength + 1;
    }
  }
  return nullptr;
}

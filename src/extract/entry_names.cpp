#include "extract/entry_names.h"

#include "common/path_text.h"

const char kNewFileSuffix[] = ".qxnew";
const char kBackupSuffix[] = ".qxold";

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

bool EqualsUpper(const char* s, i32 length, const char* upper) {
  i32 i = 0;
  for (; i < length; i++)
    if (upper[i] == 0 || Upper(s[i]) != upper[i]) return false;
  return upper[i] == 0;
}

// The digits Windows takes after COM and LPT: 0 to 9 and the superscripts
// one, two and three (as code page 1252 stores them).
bool IsPortDigit(char c) {
  u8 b = (u8)c;
  return (c >= '0' && c <= '9') || b == 0xB9 || b == 0xB2 || b == 0xB3;
}

// Windows opens a device for these names whatever extension follows, and it
// ignores trailing spaces before the extension.
bool IsDeviceName(const char* part, i32 length) {
  i32 base = 0;
  while (base < length && part[base] != '.') base++;
  while (base > 0 && part[base - 1] == ' ') base--;
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (const char* device : kDevices)
    if (EqualsUpper(part, base, device)) return true;
  if (base == 4 && IsPortDigit(part[3])) return EqualsUpper(part, 3, "COM") || EqualsUpper(part, 3, "LPT");
  return false;
}

// Windows drops a trailing dot or space, so "a." and "a" would be one file.
bool EndsInDotOrSpace(const char* part, i32 length) {
  if (length == 1 && part[0] == '.') return false;  // "." stays where it is
  return length > 0 && (part[length - 1] == '.' || part[length - 1] == ' ');
}

// Windows drops trailing dots and spaces, so "..", "... " and ". ." all climb.
bool IsOnlyDotsAndSpaces(const char* part, i32 length) {
  if (length == 1 && part[0] == '.') return false;  // "." stays where it is
  for (i32 i = 0; i < length; i++)
    if (part[i] != '.' && part[i] != ' ') return false;
  return length > 0;
}

}  // namespace

// Only a drive "X:" and the separator after it go: "x:stream" keeps "stream",
// never a character of its own name; any other ":" stays and is refused.
i32 DrivePartLength(const Text& name) {
  if (name.Length() < 4 || name[1] != ':' || !IsAsciiLetter(name[0])) return 0;
  return IsSeparator(name[2]) ? 3 : 2;
}

Text NameWithoutFolders(const Text& name) { return name.From(FolderPartLength(name)); }
Text NameWithoutDrive(const Text& name) { return name.From(DrivePartLength(name)); }

bool IsSafeEntryName(const Text& name) {
  const char* s = name.c_str();
  i32 length = name.Length();
  if (length > 0 && IsSeparator(s[0])) return false;
  if (name.Contains(':')) return false;
  i32 start = 0;
  for (i32 i = 0; i <= length; i++) {
    if (i < length && !IsSeparator(s[i])) continue;
    const char* part = s + start;
    i32 partLength = i - start;
    if (IsOnlyDotsAndSpaces(part, partLength) || IsDeviceName(part, partLength) ||
        EndsInDotOrSpace(part, partLength))
      return false;
    start = i + 1;
  }
  return true;
}

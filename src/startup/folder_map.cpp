/*
 * Splits FolderMap lines into a key and a value, and resolves a name to a folder. ResolveFolder
 * scans FolderMap in order, and the first key that matches, letter case ignored, wins. The chosen
 * value, or the default when no key matches, then goes through ExpandMacros with the default
 * folder as the install folder.
 */
#include "startup/folder_map.h"

#include "common/path_text.h"
#include "common/text_case.h"
#include "startup/macros.h"
#include "startup/settings.h"

namespace {

const i32 kMaxValueLength = 260;

// Where the key ends: the first "=", else the first ";", else -1.
i32 Separator(const Text& line) {
  i32 at = line.Find('=');
  // A ";" counts only when the line has no "=" at all, so "a;b=c" splits at the "=" and gives the
  // key "a;b".
  return at >= 0 ? at : line.Find(';');
}

}  // namespace

Text FolderMapKey(const Text& line) {
  i32 at = Separator(line);
  return at < 0 ? Text() : TrimSpaces(line.Left(at));
}

Text FolderMapValue(const Text& line) {
  i32 at = Separator(line);
  if (at < 0) return line.Left(kMaxValueLength);
  return TrimSpaces(line.Mid(at + 1, kMaxValueLength));
}

bool HasFolderMapEntry(const Text& name) {
  for (i32 i = 0; i < FolderMap.Count(); i++)
    if (SameTextIgnoringCase(FolderMapKey(FolderMap[i]), name)) return true;
  return false;
}

Text ResolveFolder(const Text& name, const Text& defaultFolder) {
  Text key(name);
  // Only ResolveFolder turns "/" into "\" before comparing: "bin/tools" finds a line keyed
  // "bin\tools", but HasFolderMapEntry compares the name unchanged.
  SlashesToBackslashes(key);
  for (i32 i = 0; i < FolderMap.Count(); i++)
    if (SameTextIgnoringCase(FolderMapKey(FolderMap[i]), key))
      return ExpandMacros(FolderMapValue(FolderMap[i]), defaultFolder);
  return ExpandMacros(defaultFolder, defaultFolder);
}

Text ProgramInFolder(const Text& program, const Text& defaultFolder) {
  return AddBackslash(ResolveFolder(program, defaultFolder)) + program;
}

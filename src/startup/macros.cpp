#include "startup/macros.h"

#include <string.h>

#include "common/charset.h"
#include "common/path_text.h"
#include "common/text_case.h"
#include "platform/system_lookups.h"
#include "startup/environment.h"
#include "startup/registry_macros.h"

namespace {

// Values may themselves hold macros, which a later pass expands again. A value
// that refers to itself would be expanded without end, so passes beyond one
// per macro written in the text are limited.
const i32 kMaxExtraPasses = 16;

i32 CountChar(const Text& text, char c) {
  i32 n = 0;
  for (i32 i = 0; i < text.Length(); i++) n += text[i] == c;
  return n;
}

// Every occurrence of old in text replaced, letter case ignored.
void ReplaceIn(Text& text, const Text& old, const Text& replacement) {
  text = ReplaceText(text, old, replacement);
}

// The offset of the ">" that closes the "<" at start, counting nested
// brackets; the last character when the text ends first.
i32 MacroEnd(const Text& text, i32 start) {
  i32 depth = 0;
  for (i32 i = start; i < text.Length(); i++) {
    if (text[i] == '<') depth++;
    if (text[i] == '>' && --depth == 0) return i;
  }
  return text.Length() - 1;
}

// The first registry macro led by lead, e.g. <#REG:root\path?default>, is
// read; every occurrence of that same macro text is replaced.
void ExpandRegistryMacro(Text& text, const char* lead, bool folderOnly) {
  i32 start = FindIgnoringCase(text, lead);
  if (start < 0) return;
  Text macro = text.Mid(start, MacroEnd(text, start) - start + 1);
  const i32 leadLength = (i32)strlen(lead);
  Text inner = macro.Mid(leadLength, macro.Length() - leadLength - 1);
  i32 question = inner.Find('?');
  Text value = ReadRegistryMacro(inner.Left(question < 0 ? inner.Length() : question));
  if (folderOnly) value.Resize(FolderPartLength(value));
  NormalizeFolderIn(value);
  if (value.Empty() && question >= 0) value = inner.From(question + 1);
  ReplaceIn(text, macro, value);
}

// Where a fixed macro's value comes from.
enum MacroSource : u8 {
  kInstallDir,
  kWindowsFolder,
  kWindowsDisk,  // "C:", the only value not made a folder
  kSystemFolder,
  kTempFolder,
  kCurrentVersionValue,  // a value under Windows\CurrentVersion, named by `key`
  kShellFolder,          // a shell folder, named by `key`
};

struct FixedMacro {
  const char* name;
  MacroSource source;
  const char* key;
};

// In the order they are replaced.
const FixedMacro kFixedMacros[] = {
    {"<INSTALLDIR>", kInstallDir, nullptr},
    {"<WINDIR>", kWindowsFolder, nullptr},
    {"<WINDISK>", kWindowsDisk, nullptr},
    {"<WINSYSDIR>", kSystemFolder, nullptr},
    {"<WINTEMP>", kTempFolder, nullptr},
    {"<PROGRAMS>", kCurrentVersionValue, "ProgramFilesDir"},
    {"<COMMONFILES>", kCurrentVersionValue, "CommonFilesDir"},
    {"<DESKTOP>", kShellFolder, "Desktop"},
    {"<START MENU>", kShellFolder, "Start Menu"},
    {"<STARTUP>", kShellFolder, "StartUp"},
    {"<PERSONAL>", kShellFolder, "Personal"},
};

Text FixedMacroValue(const FixedMacro& m, const Text& installDir) {
  switch (m.source) {
    case kInstallDir: return installDir;
    case kWindowsFolder: return SystemLookups.WindowsFolder();
    case kWindowsDisk: return SystemLookups.WindowsFolder().Left(2);
    case kSystemFolder: return SystemLookups.SystemFolder();
    case kTempFolder: return SystemLookups.TempFolder();
    case kCurrentVersionValue: return ReadCurrentVersionValue(m.key);
    default: return ReadShellFolder(m.key);
  }
}

// Values are read anew at every call, and only for macros the text holds.
void ExpandFixedMacros(Text& text, const Text& installDir) {
  for (const FixedMacro& m : kFixedMacros) {
    if (FindIgnoringCase(text, m.name) < 0) continue;
    Text value = FixedMacroValue(m, installDir);
    if (m.source != kWindowsDisk) NormalizeFolderIn(value);
    ReplaceIn(text, m.name, value);
  }
}

// Replaces the first reference, `open` name `close`, by the value the name
// has, pass after pass, as long as one is left; the passes are bounded because
// a value may hold references again.
void ExpandReferences(Text& text, char open, char close, i32 maxPasses, Text (*valueOf)(const Text& name)) {
  for (i32 pass = 0; pass < maxPasses; pass++) {
    i32 first = text.Find(open);
    i32 second = first < 0 ? -1 : text.Find(close, first + 1);
    if (second < 0) break;
    Text reference = text.Mid(first, second - first + 1);
    ReplaceIn(text, reference, valueOf(text.Mid(first + 1, second - first - 1)));
  }
}

Text ShellFolderValue(const Text& name) {
  Text value = ReadShellFolder(name.c_str());
  NormalizeFolderIn(value);
  return value;
}

Text EnvironmentMacroValue(const Text& name) {
  Text value = GetEnvironmentValue(name);
  OemToAnsiBuffer(value.Data(), value.Length());
  NormalizeFolderIn(value);
  return value;
}

// One pass from left to right: "%%NAME%%", the closing pair optional at the end.
void ExpandDoublePercent(Text& text) {
  Text out;
  i32 i = 0;
  while (i < text.Length()) {
    if (text[i] != '%' || i + 1 >= text.Length() || text[i + 1] != '%') {
      out += text[i++];
      continue;
    }
    i32 nameStart = i + 2;
    i32 close = text.Find("%%", nameStart);
    i32 nameEnd = close < 0 ? text.Length() : close;
    out += EnvironmentMacroValue(text.Mid(nameStart, nameEnd - nameStart));
    i = close < 0 ? text.Length() : close + 2;
  }
  text = static_cast<Text&&>(out);
}

// All the registry and folder macros of text, in place.
void ExpandFolderMacrosIn(Text& text, const Text& installDir) {
  ExpandRegistryMacro(text, "<#REG:", false);
  ExpandRegistryMacro(text, "<#REGDIR:", true);
  ExpandFixedMacros(text, installDir);
  // Any other "<name>" is a shell folder; a name that is none disappears with its brackets.
  ExpandReferences(text, '<', '>', CountChar(text, '<') + kMaxExtraPasses, ShellFolderValue);
}

}  // namespace

Text ExpandMacros(const Text& text, const Text& installDir) {
  Text result(text);
  if (result.Empty()) return result;
  ExpandFolderMacrosIn(result, installDir);
  ExpandDoublePercent(result);
  // Any two "%" form a reference; a value holding "%" pairs is expanded by the next pass.
  ExpandReferences(result, '%', '%', CountChar(result, '%') / 2 + kMaxExtraPasses, EnvironmentMacroValue);
  return result;
}

Text ReplaceText(const Text& text, const Text& old, const Text& replacement) {
  if (old.Empty()) return text;
  Text upperText = AnsiUpper(text), upperOld = AnsiUpper(old);
  Text out;
  i32 from = 0;
  for (;;) {
    i32 at = upperText.Find(upperOld.c_str(), from);
    if (at < 0) break;
    out.Append(text.c_str() + from, at - from);
    out += replacement;
    from = at + old.Length();
  }
  out.Append(text.c_str() + from, text.Length() - from);
  return out;
}

void NormalizeFolderIn(Text& folder) {
  if (folder.Last() == '\\') folder.Resize(folder.Length() - 1);
  if (folder.Last() == ':') folder += '\\';
}

Text NormalizeFolder(const Text& folder) {
  Text result(folder);
  NormalizeFolderIn(result);
  return result;
}

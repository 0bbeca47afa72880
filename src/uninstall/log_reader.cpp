/*
 * Reads the log line by line: each trimmed line is either a "[name]" header, which sets the
 * current section, or a key=value pair that AddEntry files into the field or list of the
 * TUninstallEntries that the section owns. An unknown header still replaces the current section,
 * so its lines are dropped until the next known one. Entries are assigned or appended to out, so
 * whatever it held before stays unless the log overwrites it.
 */
#include "uninstall/log_reader.h"

#include "common/text_case.h"

namespace {

enum LogSection { SectionOther, SectionInstallation, SectionFiles, SectionGroup, SectionUninstall, SectionRegistry };

LogSection SectionFromName(const Text& name) {
  if (SameTextIgnoringCase(name, "Installation")) return SectionInstallation;
  if (SameTextIgnoringCase(name, "Files")) return SectionFiles;
  if (SameTextIgnoringCase(name, "Group")) return SectionGroup;
  if (SameTextIgnoringCase(name, "Uninstall")) return SectionUninstall;
  if (SameTextIgnoringCase(name, "Registry")) return SectionRegistry;
  return SectionOther;
}

Text TrimSpaces(const Text& text) {
  i32 start = 0, end = text.Length();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) start++;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) end--;
  return text.Mid(start, end - start);
}

bool IsLinkKey(const Text& key) {
  // Something must follow "Link ": "Link 1" has length 6 and passes.
  return key.Length() > 5 && StartsWithIgnoringCase(key, "Link ");
}

void AddEntry(LogSection section, const Text& key, const Text& value, TUninstallEntries& out) {
  switch (section) {
    case SectionInstallation:
      // A repeated key overwrites the field, so the last Name in the section is the one kept.
      if (SameTextIgnoringCase(key, "Name")) out.ProductName = value;
      if (SameTextIgnoringCase(key, "Date")) out.Date = value;
      if (SameTextIgnoringCase(key, "Language")) out.Language = value;
      if (SameTextIgnoringCase(key, "CodePage")) out.CodePage = value;
      break;
    case SectionFiles:
      if (!key.Empty()) out.Files.Add(LoggedFile{key, FileMarkFromText(value)});
      break;
    case SectionGroup:
      if (SameTextIgnoringCase(key, "Name")) out.GroupFolder = value;
      if (IsLinkKey(key) && !value.Empty()) out.Links.Add(value);
      break;
    case SectionUninstall:
      if (SameTextIgnoringCase(key, "Key")) out.UninstallKey = value;
      break;
    case SectionRegistry:
      if (!value.Empty()) out.Registry.Add(value);
      break;
    case SectionOther:
      break;
  }
}

}  // namespace

FileMark FileMarkFromText(const Text& value) {
  if (SameTextIgnoringCase(value, "<new>")) return MarkNew;
  if (SameTextIgnoringCase(value, "<exists>")) return MarkExists;
  if (SameTextIgnoringCase(value, "<overwrite>")) return MarkOverwrite;
  return MarkUnknown;
}

void ReadUninstallEntries(const char* text, i32 length, TUninstallEntries& out) {
  TextList lines;
  lines.SetLines(text, length);
  LogSection section = SectionOther;
  for (i32 i = 0; i < lines.Count(); i++) {
    Text line = TrimSpaces(lines[i]);
    if (line.Empty()) continue;
    if (line[0] == '[') {
      i32 close = line.Find(']');
      if (close < 0) continue;
      // Takes the text between "[" and the first "]": "[Files] x" gives "Files"; anything after
      // the "]" is ignored.
      section = SectionFromName(line.Mid(1, close - 1));
      // Set even for a known section that holds no entries.
      if (section != SectionOther) out.KnownSectionSeen = true;
      continue;
    }
    // "C:\a=b.txt=<new>" splits at the last "=", giving the key "C:\a=b.txt" and the value
    // "<new>"; other sections would split after "C:\a".
    i32 equals = section == SectionFiles ? line.FindLast('=') : line.Find('=');
    if (equals < 0) continue;
    AddEntry(section, TrimSpaces(line.Left(equals)), TrimSpaces(line.From(equals + 1)), out);
  }
}

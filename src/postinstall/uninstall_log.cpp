/*
 * Keeps the uninstall log in memory as four parallel TextLists, one slot per entry. An entry is
 * found by an upper-cased "section\1key" lookup string. WriteString, Clear and RemoveAt change all
 * four lists together, so one index means one entry in each. Contents renders INI text only when
 * Save is called. Load reads a file back through ReadContents into the same WriteString path. The
 * single global log is built with placement new into malloc'ed memory and is torn down by
 * DiscardUninstallLog, which ReleaseUninstallLog calls after saving.
 */
#include "postinstall/uninstall_log.h"

#include <new>
#include <stdlib.h>

#include "common/text_case.h"
#include "platform/file_io.h"
#include "postinstall/text_file.h"

u8 UninstallLogEnabled;
TUninstallLog* UninstallLog;

namespace {

// The "\1" keeps section "a" with key "bc" apart from section "ab" with key "c"; upper-casing
// makes the match ignore letter case.
Text LookupKey(const Text& section, const Text& key) { return AnsiUpper(section + "\1" + key); }

// Big enough for any log an installation writes; a larger file is no log.
const i64 kMaxLogSize = 64 * 1024 * 1024;

}  // namespace

// The section is a plain string: callers name it with a literal, and one Text
// made here costs less than one made at every call.
void TUninstallLog::WriteString(const char* section, const Text& key, const Text& value) {
  Text name(section);
  Text lookup = LookupKey(name, key);
  for (i32 i = 0; i < lookup_.Count(); i++) {
    if (lookup_[i] == lookup) {
      values_.Set(i, value);
      return;
    }
  }
  sections_.Add(name);
  keys_.Add(key);
  values_.Add(value);
  lookup_.Add(lookup);
}

Text TUninstallLog::Contents() const {
  Text out;
  for (i32 s = 0; s < sections_.Count(); s++) {
    bool firstOfSection = true;
    // A section written again after others is printed once, at its first entry: entries [A]x,
    // [B]y, [a]z give "[A]" with x and z, then "[B]" with y.
    for (i32 earlier = 0; earlier < s && firstOfSection; earlier++)
      firstOfSection = !SameTextIgnoringCase(sections_[earlier], sections_[s]);
    if (!firstOfSection) continue;
    out += "[";
    out += sections_[s];
    out += "]\r\n";
    // Starting at s is enough, because no earlier entry belongs to this section.
    for (i32 i = s; i < keys_.Count(); i++) {
      if (!SameTextIgnoringCase(sections_[i], sections_[s])) continue;
      out += keys_[i];
      out += "=";
      out += values_[i];
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

Text TUninstallLog::ReadString(const Text& section, const Text& key) const {
  Text lookup = LookupKey(section, key);
  for (i32 i = 0; i < lookup_.Count(); i++)
    if (lookup_[i] == lookup) return values_[i];
  return Text();
}

void TUninstallLog::ReadContents(const Text& contents) {
  TextList lines;
  lines.SetLines(contents.c_str(), contents.Length());
  Text section;
  bool inSection = false;
  for (i32 i = 0; i < lines.Count(); i++) {
    const Text& line = lines[i];
    // Needs both brackets; "[Files]" gives "Files", and "[]" gives an empty section name.
    if (!line.Empty() && line[0] == '[' && line.Last() == ']') {
      section = line.Mid(1, line.Length() - 2);
      inSection = true;
      continue;
    }
    i32 equals = SameTextIgnoringCase(section, "Files") ? line.FindLast('=') : line.Find('=');
    // Lines before any section, lines without "=", and lines with an empty key are skipped.
    if (!inSection || equals <= 0) continue;
    WriteString(section.c_str(), line.Left(equals), line.From(equals + 1));
  }
}

bool TUninstallLog::Load() {
  FileHandle file = FileOpenRead(fileName_.c_str());
  if (!file) return false;
  i64 size = FileSize(file);
  Text contents;
  // An empty file reads as an empty log; a negative size, one above kMaxLogSize, or a failed
  // resize or short read fails.
  bool read = size == 0 || (size > 0 && size <= kMaxLogSize && contents.Resize((i32)size) &&
                            FileRead(file, contents.Data(), (i32)size) == (i32)size);
  FileClose(file);
  // The file's entries are merged into what the log already holds; keys already present take the
  // file's value.
  if (read) ReadContents(contents);
  return read;
}

void TUninstallLog::Clear() {
  sections_.Clear();
  keys_.Clear();
  values_.Clear();
  lookup_.Clear();
}

void TUninstallLog::RemoveAt(i32 i) {
  sections_.RemoveAt(i);
  keys_.RemoveAt(i);
  values_.RemoveAt(i);
  lookup_.RemoveAt(i);
}

bool TUninstallLog::Save() const {
  return WriteTextFile(fileName_.c_str(), Contents());
}

// Placement into malloc'ed memory keeps the stub free of the throwing operator new.
void CreateUninstallLog(const Text& fileName) {
  DiscardUninstallLog();  // a log left from a cancelled run never reaches the disk
  void* memory = malloc(sizeof(TUninstallLog));
  // A failed allocation leaves UninstallLog null, which every user of it checks.
  UninstallLog = memory ? new (memory) TUninstallLog(fileName) : nullptr;
}

bool ReleaseUninstallLog() {
  if (!UninstallLog) return false;
  // The log is freed whether or not the save worked.
  bool saved = UninstallLog->Save();
  DiscardUninstallLog();
  return saved;
}

void DiscardUninstallLog() {
  if (!UninstallLog) return;
  // Memory from placement new needs an explicit destructor call, then free to match malloc.
  UninstallLog->~TUninstallLog();
  free(UninstallLog);
  UninstallLog = nullptr;
}

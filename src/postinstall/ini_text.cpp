#include "postinstall/ini_text.h"

#include "platform/file_io.h"

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

bool SameIgnoringCase(const char* a, i32 length, const Text& b) {
  if (length != b.Length()) return false;
  for (i32 i = 0; i < length; i++)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One line of the content: [start, end) without its line break, next = start of the next line.
struct Line {
  i32 start, end, next;
};

Line LineAt(const Text& text, i32 start) {
  i32 end = start;
  while (end < text.Length() && text[end] != '\r' && text[end] != '\n') end++;
  i32 next = end;
  if (next < text.Length() && text[next] == '\r') next++;
  if (next < text.Length() && text[next] == '\n') next++;
  return Line{start, end, next};
}

void Trim(const Text& text, i32& start, i32& end) {
  while (start < end && IsBlank(text[start])) start++;
  while (end > start && IsBlank(text[end - 1])) end--;
}

bool IsSectionHeader(const Text& text, const Line& line) {
  i32 s = line.start, e = line.end;
  Trim(text, s, e);
  return s < e && text[s] == '[';
}

bool IsSection(const Text& text, const Line& line, const Text& section) {
  i32 s = line.start, e = line.end;
  Trim(text, s, e);
  if (e - s < 2 || text[s] != '[' || text[e - 1] != ']') return false;
  s++, e--;
  Trim(text, s, e);
  return SameIgnoringCase(text.c_str() + s, e - s, section);
}

bool HasKey(const Text& text, const Line& line, const Text& key) {
  i32 equals = line.start;
  while (equals < line.end && text[equals] != '=') equals++;
  if (equals == line.end) return false;
  i32 s = line.start, e = equals;
  Trim(text, s, e);
  return SameIgnoringCase(text.c_str() + s, e - s, key);
}

}  // namespace

void IniText::WriteString(const Text& section, const Text& key, const Text& value) {
  Text entry = key + "=" + value;
  i32 pos = 0;
  while (pos < content_.Length()) {
    Line line = LineAt(content_, pos);
    pos = line.next;
    if (!IsSection(content_, line, section)) continue;
    // Inside the section: replace the key, or add it behind the last non-empty line.
    i32 insertAt = line.next;
    bool insertNeedsBreak = line.next == line.end;
    while (pos < content_.Length()) {
      Line entryLine = LineAt(content_, pos);
      if (IsSectionHeader(content_, entryLine)) break;
      pos = entryLine.next;
      if (HasKey(content_, entryLine, key)) {
        content_ = content_.Left(entryLine.start) + entry + content_.From(entryLine.end);
        return;
      }
      i32 s = entryLine.start, e = entryLine.end;
      Trim(content_, s, e);
      if (s < e) {
        insertAt = entryLine.next;
        insertNeedsBreak = entryLine.next == entryLine.end;
      }
    }
    Text added = insertNeedsBreak ? "\r\n" + entry + "\r\n" : entry + "\r\n";
    content_ = content_.Left(insertAt) + added + content_.From(insertAt);
    return;
  }
  if (!content_.Empty() && content_.Last() != '\n') content_ += "\r\n";
  if (!content_.Empty()) content_ += "\r\n";
  content_ += "[" + section + "]\r\n" + entry + "\r\n";
}

bool WriteIniString(const char* path, const Text& section, const Text& key, const Text& value) {
  Text content;
  FileHandle in = FileOpenRead(path);
  if (in) {
    i64 size = FileSize(in);
    if (size > 0 && size < 0x1000000 && content.Resize((i32)size)) {
      i32 got = FileRead(in, content.Data(), (i32)size);
      content.Resize(got);
    }
    FileClose(in);
  }
  IniText ini(content);
  ini.WriteString(section, key, value);
  FileHandle out = FileCreateWrite(path);
  if (!out) return false;
  i32 length = ini.Content().Length();
  bool written = FileWrite(out, ini.Content().c_str(), length) == length;
  return FileClose(out) && written;
}

#include "postinstall/ini_text.h"

#include "platform/file_io.h"
#include "postinstall/text_file.h"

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

Line LineAt(const char* text, i32 length, i32 start) {
  i32 end = start;
  while (end < length && text[end] != '\r' && text[end] != '\n') end++;
  i32 next = end;
  if (next < length && text[next] == '\r') next++;
  if (next < length && text[next] == '\n') next++;
  return Line{start, end, next};
}

void Trim(const char* text, i32& start, i32& end) {
  while (start < end && IsBlank(text[start])) start++;
  while (end > start && IsBlank(text[end - 1])) end--;
}

// A trimmed header "[ name ]" of the section.
bool IsSection(const char* text, i32 s, i32 e, const Text& section) {
  if (e - s < 2 || text[e - 1] != ']') return false;
  s++, e--;
  Trim(text, s, e);
  return SameIgnoringCase(text + s, e - s, section);
}

bool HasKey(const char* text, const Line& line, const Text& key) {
  i32 equals = line.start;
  while (equals < line.end && text[equals] != '=') equals++;
  if (equals == line.end) return false;
  i32 s = line.start, e = equals;
  Trim(text, s, e);
  return SameIgnoringCase(text + s, e - s, key);
}

// Where the key's line goes: it replaces [from, to) of the content.
struct Place {
  i32 from, to;
  bool inSection;    // false: the section is missing and is added at the end
  bool breakBefore;  // the line it goes behind has no line break
  bool breakAfter;   // false when it replaces the key's existing line
};

Place Behind(const Line& line) { return Place{line.next, line.next, true, line.next == line.end, true}; }

Place PlaceOfKey(const Text& content, const Text& section, const Text& key) {
  const char* text = content.c_str();
  i32 length = content.Length();
  Place place = {length, length, false, false, true};
  for (i32 pos = 0; pos < length;) {
    Line line = LineAt(text, length, pos);
    pos = line.next;
    i32 s = line.start, e = line.end;
    Trim(text, s, e);
    bool header = s < e && text[s] == '[';
    if (!place.inSection) {
      // The first section of the name is the one written to.
      if (header && IsSection(text, s, e, section)) place = Behind(line);
      continue;
    }
    if (header) break;
    if (HasKey(text, line, key)) return Place{line.start, line.end, true, false, false};
    if (s < e) place = Behind(line);  // behind the section's last non-empty line
  }
  return place;
}

}  // namespace

void IniText::WriteString(const Text& section, const Text& key, const Text& value) {
  Place place = PlaceOfKey(content_, section, key);
  Text result(content_.c_str(), place.from);
  if (!place.inSection) {
    // A new section at the end, an empty line before it.
    if (!content_.Empty() && content_.Last() != '\n') result += "\r\n";
    if (!content_.Empty()) result += "\r\n";
    result += "[";
    result += section;
    result += "]\r\n";
  }
  if (place.breakBefore) result += "\r\n";
  result += key;
  result += "=";
  result += value;
  if (place.breakAfter) result += "\r\n";
  result.Append(content_.c_str() + place.to, content_.Length() - place.to);
  content_ = static_cast<Text&&>(result);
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
  return WriteTextFile(path, ini.Content());
}

/*
 * Splits an INI text into lines, finds the first header matching the section name with case
 * ignored, and rebuilds the text with the new line at that section's end, or under a new header at
 * the end.
 */
#include "uninstall/ini_lines.h"

#include "common/text_case.h"
#include "common/text_list.h"

namespace {

bool IsSectionLine(const Text& line) { return line.Length() >= 2 && line[0] == '['; }

}  // namespace

Text AddLineToSection(const Text& content, const char* section, const Text& line) {
  TextList lines;
  lines.SetLines(content.c_str(), content.Length());
  Text header = Text("[") + section + "]";
  i32 found = -1;
  for (i32 i = 0; i < lines.Count() && found < 0; i++)
    if (SameTextIgnoringCase(lines[i], header)) found = i;
  i32 insertAt = lines.Count();
  if (found >= 0) {
    i32 end = found + 1;
    while (end < lines.Count() && !IsSectionLine(lines[end])) end++;
    insertAt = end;
    while (insertAt > found + 1 && lines[insertAt - 1].Empty()) insertAt--;
  }
  Text out;
  for (i32 i = 0; i < lines.Count(); i++) {
    if (i == insertAt) out += line + "\r\n";
    out += lines[i] + "\r\n";
  }
  // Reached when the section is missing or runs to the last line with no trailing blanks; the loop
  // never reached that index.
  if (insertAt == lines.Count()) {
    if (found < 0) out += header + "\r\n";
    out += line + "\r\n";
  }
  return out;
}

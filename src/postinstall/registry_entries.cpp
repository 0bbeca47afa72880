/*
 * Turns the RegistryEntries text into registry writes. Each line is parsed into a TRegistryLine,
 * and its key is opened through the host. The value is written when the line has one, and the key
 * is closed again. Key and value are logged in the uninstall log under the line's index.
 * ApplyRegistryEntries and WrittenRegistryKeys split the text the same way and skip every line the
 * parser refuses. RegistryLogText gives the key's text both to the log and to the list of written
 * keys.
 */
#include "postinstall/registry_entries.h"

#include "common/message_format.h"
#include "common/path_text.h"
#include "common/text_case.h"
#include "common/text_list.h"
#include "postinstall/post_install_host.h"
#include "postinstall/uninstall_log.h"
#include "startup/macros.h"
#include "startup/registry_macros.h"

namespace {

// Offset of the last "\" before position end, or -1.
i32 LastBackslashBefore(const Text& text, i32 end) {
  // Scans backwards from end - 1, so an end of 0 gives -1; in "\Software\Vendor\Size=1" with end
  // at the "=", it finds the "\" before "Size".
  for (i32 i = end - 1; i >= 0; i--)
    if (text[i] == '\\') return i;
  return -1;
}

// Needs a "=" in valueText (the caller checks HasValue); `Size="a=b"` gives the name "Size" and
// the data `a=b`, and a lone `"` after the "=" leaves empty data.
void ParseValue(const Text& valueText, TRegistryLine& parsed) {
  i32 equals = valueText.Find('=');
  parsed.ValueName = valueText.Left(equals);
  // The data loses one double quote at each end, each on its own.
  i32 start = equals + 1, end = valueText.Length();
  if (start < end && valueText[start] == '"') start++;
  if (end > start && valueText[end - 1] == '"') end--;
  Text data = valueText.Mid(start, end - start);
  // The prefix test ignores letter case, so "$i42" is a number too; everything after the two
  // characters goes to DigitsValue.
  parsed.IsNumber = StartsWithIgnoringCase(data, "$I");
  if (parsed.IsNumber)
    parsed.Number = (u32)DigitsValue(data.From(2));
  else
    parsed.Data = static_cast<Text&&>(data);
}

void Log(i32 index, const Text& value) {
  // The key is the line's index, and WriteString replaces an existing key; so a second call for
  // the same line overwrites the first entry.
  if (UninstallLogEnabled && UninstallLog) UninstallLog->WriteString("Registry", FormatNumber("%d", index), value);
}

bool WriteValue(PostInstallHost& host, const TRegistryLine& line, const Text& installDir) {
  if (line.IsNumber) return host.WriteNumber(line.ValueName.c_str(), line.Number);
  // Only string data is macro-expanded, at write time, against installDir; numbers go out
  // unchanged.
  return host.WriteString(line.ValueName.c_str(), ExpandMacros(line.Data, installDir));
}

// The key path below its root, without the separators at its ends.
Text SubkeyPath(const Text& keyPath) {
  // KeyPath always starts at the first "\"; "\Software\Vendor\" becomes "Software\Vendor".
  Text path = keyPath.From(1);
  if (path.Last() == '\\') path.Resize(path.Length() - 1);
  return path;
}

// False when the key or the value could not be written.
bool ApplyLine(PostInstallHost& host, i32 index, const TRegistryLine& line, const Text& installDir) {
  bool opened = host.OpenKey(line.Root, SubkeyPath(line.KeyPath));
  Text logText = RegistryLogText(line);
  // The key is logged before the open is known to have worked.
  Log(index, logText);
  if (!opened) return false;
  // A key-only line counts as written once its key opened.
  bool written = !line.HasValue || WriteValue(host, line, installDir);
  // Same index as the key's entry, so the key-only text is replaced by the text with the value
  // name.
  if (line.HasValue && written) Log(index, logText + line.ValueName);
  // Reached only after a successful open, so each OpenKey is paired with one CloseKey.
  host.CloseKey();
  return written;
}

}  // namespace

bool ParseRegistryLine(const Text& rawLine, TRegistryLine& parsed) {
  // Every field afresh (cheaper than assigning a new line).
  parsed.RootName.Clear();
  // Reset here so a struct reused for the next line carries nothing over from the previous one.
  parsed.KeyPath.Clear();
  parsed.ValueName.Clear();
  parsed.Data.Clear();
  parsed.Root = RegistryRoot();
  parsed.HasValue = parsed.IsNumber = false;
  parsed.Number = 0;
  Text line = TrimSpaces(rawLine);
  i32 firstBackslash = line.Find('\\');
  if (firstBackslash < 0) return false;
  i32 equals = line.Find('=');
  // "A=B\C" is refused: its "=" comes before any key.
  if (equals >= 0 && equals < firstBackslash) return false;

  parsed.RootName = line.Left(firstBackslash);
  parsed.Root = RootKeyFromName(parsed.RootName);
  if (equals < 0) {
    parsed.KeyPath = line.From(firstBackslash);
    return true;
  }
  // The last "\" before the first "=" splits key from name:
  // "HKEY_CURRENT_USER\Software\Vendor\Size=$I10" gives KeyPath "\Software\Vendor" and the value
  // text "Size=$I10"; a "\" in the data stays in the data.
  i32 nameStart = LastBackslashBefore(line, equals);
  parsed.KeyPath = line.Mid(firstBackslash, nameStart - firstBackslash);
  // Keeps at most kRegistryValueTextLimit characters of name, "=" and data; data beyond that is
  // cut off.
  Text valueText = line.Mid(nameStart + 1, kRegistryValueTextLimit);
  // A name so long that the cut takes its "=" leaves nothing to write but the key.
  parsed.HasValue = valueText.Contains('=');
  if (parsed.HasValue) ParseValue(valueText, parsed);
  return true;
}

Text RegistryLogText(const TRegistryLine& line) { return AddBackslash(line.RootName + line.KeyPath); }

Text WrittenRegistryKeys(const Text& entries) {
  TextList lines, keys;
  lines.SetLines(entries.c_str(), entries.Length());
  Text written;
  for (i32 i = 0; i < lines.Count(); i++) {
    TRegistryLine line;
    if (!ParseRegistryLine(lines[i], line)) continue;
    Text key = RegistryLogText(line);
    bool known = false;
    // Letter case is ignored, so "HKLM\A\" and "hklm\a\" count once, and the first spelling is
    // kept; the value name is not part of the text, so several values of one key give one line.
    for (i32 k = 0; k < keys.Count() && !known; k++) known = SameTextIgnoringCase(keys[k], key);
    if (known) continue;
    keys.Add(key);
    if (!written.Empty()) written += "\r\n";
    written += key;
  }
  return written;
}

bool ApplyRegistryEntries(PostInstallHost& host, const Text& entries, const Text& installDir) {
  // An empty text writes nothing and counts as success.
  if (entries.Empty()) return true;
  TextList lines;
  lines.SetLines(entries.c_str(), entries.Length());
  bool allWritten = true;
  for (i32 i = 0; i < lines.Count(); i++) {
    TRegistryLine line;
    // A line the parser refuses is not a failure; only a failed open or write clears allWritten.
    if (ParseRegistryLine(lines[i], line) && !ApplyLine(host, i, line, installDir)) allWritten = false;
  }
  return allWritten;
}

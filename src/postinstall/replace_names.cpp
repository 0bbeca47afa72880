#include "common/message_format.h"
#include "common/text_case.h"
#include "platform/file_io.h"
#include "postinstall/replace_at_restart.h"

u8 RestartNeeded;

namespace {

// Start of the extension (its dot) in the last path component, or -1.
i32 ExtensionDot(const Text& path) {
  for (i32 i = path.Length() - 1; i >= 0; i--) {
    if (path[i] == '.') return i;
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') break;
  }
  return -1;
}

// A path as one word of a batch line: quoted when it holds characters the
// command interpreter splits at or acts on, with "%" doubled.
Text BatchWord(const Text& path) {
  bool quote = false;
  Text word("\"");  // the opening quote, dropped again when none is needed
  for (i32 i = 0; i < path.Length(); i++) {
    char c = path[i];
    if (c == ' ' || c == '&' || c == '(' || c == ')' || c == '^' || c == ',' || c == ';' || c == '=' || c == '!')
      quote = true;
    if (c == '%') word += '%';
    word += c;
  }
  if (quote)
    word += '"';
  else
    word.Erase(0, 1);
  return word;
}

}  // namespace

Text ReplacementCandidate(const Text& target, i32 n) {
  i32 dot = ExtensionDot(target);
  Text name(target);
  if (dot >= 0) name.Resize(dot);
  name += FormatNumber(".%d", n);
  return name;
}

Text FreeReplacementName(const Text& target) {
  for (i32 n = 1;; n++) {
    Text candidate = ReplacementCandidate(target, n);
    if (!FileExists(candidate.c_str())) return candidate;
  }
}

Text ReplacementBatch(const Text& shortTarget, const Text& shortTemporary, const Text& targetName) {
  // Once the target is erased its short name is gone: moving onto it would
  // create a file of that literal name, so the move names the long one. The
  // substitute is named after the long name too and may hold spaces.
  i32 slash = shortTarget.FindLast('\\');
  Text destination = shortTarget;
  if (!SameTextIgnoringCase(shortTarget.From(slash + 1), targetName))
    destination = BatchWord(shortTarget.Left(slash + 1) + targetName);
  Text lines = "erase ";
  lines += shortTarget;
  lines += "\r\nmove ";
  lines += BatchWord(shortTemporary);
  lines += " ";
  lines += destination;
  lines += "\r\n";
  return lines;
}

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

}  // namespace

Text BatchPath(const Text& path) {
  Text word("\"");
  for (i32 i = 0; i < path.Length(); i++) {
    if (path[i] == '%') word += '%';
    word += path[i];
  }
  word += '"';
  return word;
}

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
    destination = shortTarget.Left(slash + 1) + targetName;
  Text lines = "erase ";
  lines += BatchPath(shortTarget);
  lines += "\r\nmove ";
  lines += BatchPath(shortTemporary);
  lines += " ";
  lines += BatchPath(destination);
  lines += "\r\n";
  return lines;
}

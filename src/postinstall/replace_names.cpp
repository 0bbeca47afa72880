#include "extract/message_format.h"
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

Text ReplacementCandidate(const Text& target, i32 n) {
  i32 dot = ExtensionDot(target);
  Text stem = dot >= 0 ? target.Left(dot) : target;
  return stem + FormatNumber(".%d", n);
}

Text FreeReplacementName(const Text& target) {
  for (i32 n = 1;; n++) {
    Text candidate = ReplacementCandidate(target, n);
    if (!FileExists(candidate.c_str())) return candidate;
  }
}

Text ReplacementBatch(const Text& shortTarget, const Text& shortTemporary) {
  return "erase " + shortTarget + "\r\n" + "move " + shortTemporary + " " + shortTarget + "\r\n";
}

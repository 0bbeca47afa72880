#include "postinstall/run_after.h"

#include "startup/command_text.h"
#include "startup/folder_map.h"
#include "startup/macros.h"
#include "startup/path_text.h"

namespace {

// The text begins with the prefix (lower case), the letters A to Z read as a to z.
bool BeginsWithIgnoringCase(const Text& text, const char* prefix) {
  for (i32 i = 0; prefix[i]; i++) {
    if (i >= text.Length()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsAbsoluteOrUrl(const Text& text) {
  if (text.Length() < 2) return false;
  if (BeginsWithIgnoringCase(text, "ftp:") || BeginsWithIgnoringCase(text, "http:")) return true;
  if (text[1] == ':') return true;
  return text[0] == '\\' && text[1] == '\\';
}

Text ResolveCommand(const Text& command, const Text& folder) {
  Text program, parameters;
  if (IsAbsoluteOrUrl(command) || HasFolderMapEntry(command)) {
    program = command;
  } else {
    program = CommandProgram(command);
    parameters = CommandParameters(command);
  }
  if (IsAbsoluteOrUrl(program)) return CommandLine(program, parameters);
  return CommandLine(AddBackslash(ResolveFolder(program, folder)) + program, parameters);
}

void SplitCommand(const Text& command, const Text& folder, Text& program, Text& parameters) {
  parameters = ExpandMacros(CommandParameters(command));
  program = QuoteIfSpaces(ResolveCommand(CommandProgram(command), folder));
}

Text ProgramFolder(const Text& program) {
  Text folder = program.Left(FolderPartLength(program));
  i32 n = folder.Length();
  if (n > 0 && folder[n - 1] == '\\') {
    bool root = n >= 2 && (folder[n - 2] == ':' || folder[n - 2] == '\\');
    if (!root) folder = folder.Left(n - 1);
  }
  return folder;
}

Text CommandLine(const Text& program, const Text& parameters) {
  Text line = QuoteIfSpaces(program);
  if (!parameters.Empty()) {
    line += " ";
    line += parameters;
  }
  return line;
}

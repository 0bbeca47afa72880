/*
 * Turns a command into an absolute program and its parameters. IsAbsoluteOrUrl decides what is
 * left as written. ResolveCommand places any other program in the given folder through
 * ProgramInFolder, and CommandLine joins program and parameters again.
 */
#include "postinstall/run_after.h"

#include "common/path_text.h"
#include "common/text_case.h"
#include "startup/command_text.h"
#include "startup/folder_map.h"
#include "startup/macros.h"

bool IsAbsoluteOrUrl(const Text& text) {
  if (text.Length() < 2) return false;
  if (StartsWithIgnoringCase(text, "ftp:") || StartsWithIgnoringCase(text, "http:")) return true;
  if (text[1] == ':') return true;
  return text[0] == '\\' && text[1] == '\\';
}

Text ResolveCommand(const Text& command, const Text& folder) {
  Text program, parameters;
  // The whole command stays one program here, so spaces inside a drive path or folder-map key are
  // not split off as parameters.
  if (IsAbsoluteOrUrl(command) || HasFolderMapEntry(command)) {
    program = command;
  } else {
    program = CommandProgram(command);
    parameters = CommandParameters(command);
  }
  // "setup.exe /q" is split into "setup.exe" and "/q", then placed in the folder; a split-off
  // program that is already absolute keeps its own path.
  if (IsAbsoluteOrUrl(program)) return CommandLine(program, parameters);
  return CommandLine(ProgramInFolder(program, folder), parameters);
}

void SplitCommand(const Text& command, const Text& folder, Text& program, Text& parameters) {
  parameters = ExpandMacros(CommandParameters(command), folder);
  // Only the first word goes to ResolveCommand, so its result carries no parameters; these are
  // macro-expanded separately.
  program = QuoteIfSpaces(ResolveCommand(CommandProgram(command), folder));
}

Text ProgramFolder(const Text& program) {
  Text folder = program.Left(FolderPartLength(program));
  i32 n = folder.Length();
  if (n > 0 && folder[n - 1] == '\\') {
    // "C:\Tools\" loses its "\" and becomes "C:\Tools", while "C:\" keeps it.
    bool root = n >= 2 && (folder[n - 2] == ':' || folder[n - 2] == '\\');
    if (!root) folder.Resize(n - 1);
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

#include "startup/command_text.h"

namespace {

// Reads the program part; returns the offset just behind the character that
// ended it, or -1 when the text ran out first.
i32 ReadProgram(const Text& command, Text* program) {
  i32 i = 0;
  while (i < command.Length() && command[i] == ' ') i++;
  bool quoted = false;
  for (; i < command.Length(); i++) {
    char c = command[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (c == ' ' || c == '<' || c == '>' || c == '|')) return i + 1;
    if (program) *program += c;
  }
  return -1;
}

}  // namespace

Text CommandProgram(const Text& command) {
  Text program;
  ReadProgram(command, &program);
  return program;
}

Text CommandParameters(const Text& command) {
  i32 rest = ReadProgram(command, nullptr);
  return rest < 0 ? Text() : command.From(rest);
}

// Running a tool the project names (the signing command), without a shell:
// the command text is split into arguments first and the file names are put
// into their arguments afterwards, so a name with spaces, quotes or shell
// characters stays one argument and never changes what the command does.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Splits a command text at blanks; "double quotes" group (the quotes are dropped).
std::vector<std::string> SplitCommandText(const std::string& command);

// Replaces every placeholder in every argument by its value.
std::vector<std::string> FillPlaceholders(std::vector<std::string> args,
                                          const std::vector<std::pair<std::string, std::string>>& values);

struct CommandResult {
  bool started = false;
  int exitCode = -1;
  std::string error;  // why it could not be started
};

// Runs the program args[0] (searched on PATH) with the arguments in the working
// folder (empty: this process's), waits for it; its output goes to this
// process's output.
CommandResult RunProgram(const std::vector<std::string>& args, const std::string& folder = "");

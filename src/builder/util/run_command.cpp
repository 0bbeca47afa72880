/*
 * Splits a command text into arguments and fills placeholders into them afterwards, so a value is
 * never split or re-quoted.
 */
#include "builder/util/run_command.h"

std::vector<std::string> SplitCommandText(const std::string& command) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false, quoted = false;
  for (char c : command) {
    // A quote marks an argument even with nothing between the quotes, so "" yields an empty
    // argument.
    if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) args.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) args.push_back(current);
  return args;
}

std::vector<std::string> FillPlaceholders(std::vector<std::string> args,
                                          const std::vector<std::pair<std::string, std::string>>& values) {
  for (std::string& arg : args)
    for (const auto& [placeholder, value] : values)
      for (size_t at = arg.find(placeholder); at != std::string::npos; at = arg.find(placeholder, at + value.size()))
        arg.replace(at, placeholder.size(), value);
  return args;
}

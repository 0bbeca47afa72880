/*
 * Runs a program on Windows by joining the arguments into one command line with the quoting that
 * the C runtime undoes, then starts it with CreateProcessA and waits for its exit code.
 */
#ifdef _WIN32
#include <windows.h>

#include "builder/util/run_command.h"

namespace {

// One argument as the C runtime of the started program splits it again.
std::string Quoted(const std::string& arg) {
  // An argument with no blank, tab or quote is passed unchanged; an empty one still needs a pair
  // of quotes.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      slashes++;
      continue;
    }
    // Backslashes before a quote are doubled, plus one more to escape the quote: a\"b becomes
    // "a\\\"b". Backslashes elsewhere stay literal.
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  return out + "\"";
}

}  // namespace

CommandResult RunProgram(const std::vector<std::string>& args, const std::string& folder) {
  CommandResult result;
  if (args.empty()) {
    result.error = "the command is empty";
    return result;
  }
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + Quoted(a);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // CreateProcessA may write into its command-line buffer, so it gets the string's own writable
  // storage.
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    result.error = "cannot start it (error " + std::to_string(GetLastError()) + ")";
    return result;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // Starts at 1, so a failing GetExitCodeProcess is not read as success.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.started = true;
  result.exitCode = (int)code;
  return result;
}
#endif

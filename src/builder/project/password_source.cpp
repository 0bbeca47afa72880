/*
 * Fetches the package password from a file, an environment variable or two prompts, as the
 * project's password kind says. The UTF-8 text then goes to PasswordForPackage, for the package's
 * code page. Only the None kind skips that step and returns an empty string, and every failure
 * goes through Fail with the project key named.
 */
#include "builder/project/password_source.h"

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

#include "builder/util/failure.h"
#include "builder/util/password_input.h"

namespace {

std::string FromEnvironment(const PasswordSource& source) {
  const char* value = std::getenv(source.value.c_str());
  // An empty value counts as unset, so a variable that is exported but blank fails here.
  if (!value || !*value)
    Fail(source.where, "password_env", fmt::format("the environment variable {} is not set", source.value),
         fmt::format("set it before building, e.g. read -s {0}; export {0}", source.value));
  return value;
}

std::string FromPrompt(const PasswordSource& source) {
  if (!CanPromptForPassword())
    Fail(source.where, "password_prompt", "no terminal to type the password at",
         "use password_file or password_env for builds without a terminal");
  std::string first, second;
  if (!PromptForPassword("Password of the package: ", first) || !PromptForPassword("Once more: ", second))
    Fail(source.where, "password_prompt", "no password was typed", "type it twice, the same both times");
  bool same = first == second;
  // The second copy is wiped as soon as it has been compared, and the first too when they differ,
  // so neither outlives the check.
  WipeString(second);
  if (!same) {
    WipeString(first);
    Fail(source.where, "password_prompt", "the two passwords differ", "type the same password twice");
  }
  return first;
}

}  // namespace

std::string ResolvePassword(const Project& project) {
  const PasswordSource& source = project.password;
  std::string utf8;
  switch (source.kind) {
    case PasswordSource::None:
      return std::string();
    case PasswordSource::File:
      // Opening the file first gives a clear error naming it before ReadPasswordFile reads it.
      if (!std::ifstream(source.value, std::ios::binary))
        Fail(source.where, "password_file", fmt::format("cannot read \"{}\"", source.value),
             "a file whose first line is the password, relative to the project file");
      utf8 = ReadPasswordFile(source.value);
      break;
    case PasswordSource::Environment:
      utf8 = FromEnvironment(source);
      break;
    case PasswordSource::Prompt:
      utf8 = FromPrompt(source);
      break;
  }
  return PasswordForPackage(std::move(utf8), project.codePage, source.where);
}

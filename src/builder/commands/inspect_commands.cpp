#include <fmt/format.h>

#include "builder/commands/commands.h"

// Filled in once the core's readers are in place.
int RunInfo(const std::string&) {
  fmt::print(stderr, "quorvix: info is not available yet\n");
  return 1;
}
int RunList(const std::string&) {
  fmt::print(stderr, "quorvix: list is not available yet\n");
  return 1;
}
int RunTest(const std::string&) {
  fmt::print(stderr, "quorvix: test is not available yet\n");
  return 1;
}

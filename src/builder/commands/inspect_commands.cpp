#include <fmt/format.h>

#include "builder/commands/commands.h"

// Filled in once the core's decoder is in place.
int RunTest(const std::string&, int) {
  fmt::print(stderr, "quorvix: test is not available yet\n");
  return 1;
}

// Every builder error ends up as one BuildFailure: a complete, user-facing
// message ("where: what; hint: how to fix it"). Commands catch it at the top
// and turn it into exit status 1.
#pragma once
#include <stdexcept>
#include <string>

#include <fmt/format.h>

struct BuildFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// where: "file:line:column" or a path; field may be empty.
std::string ErrorText(const std::string& where, const std::string& field, const std::string& what,
                      const std::string& hint);

[[noreturn]] void Fail(const std::string& where, const std::string& field, const std::string& what,
                       const std::string& hint = "");

// Lets test failures show a Text as its characters.
#pragma once
#include <ostream>

#include "common/text.h"

inline void PrintTo(const Text& text, std::ostream* os) {
  *os << '"' << std::string(text.c_str(), (size_t)text.Length()) << '"';
}

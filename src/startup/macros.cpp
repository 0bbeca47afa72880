#include "startup/macros.h"

Text ExpandMacros(const Text& text) { return text; }

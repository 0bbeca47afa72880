// Macro expansion of settings texts: folders of the target machine, registry
// values and environment variables, expanded at the moment a text is used.
#pragma once
#include "common/text.h"

Text ExpandMacros(const Text& text);

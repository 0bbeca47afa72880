// Adding a line to a section of an INI text without touching anything else,
// for lists whose keys repeat (WININIT.INI's "NUL=" lines).
#pragma once
#include "common/text.h"

// The line goes at the end of the section (before the empty lines that close
// it); a missing section is added at the end of the text. Lines end in CR LF.
Text AddLineToSection(const Text& content, const char* section, const Text& line);

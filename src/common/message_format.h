// Fills the "%d" and "%s" places of a string-table text, in order. Only these
// two are known; any other "%" sequence is copied as it stands, so a text can
// never read an argument it was not given.
#pragma once
#include "common/text.h"

Text FormatNumberText(const char* pattern, i64 number, const Text& text);
Text FormatText(const char* pattern, const Text& text);
Text FormatNumber(const char* pattern, i64 number);

// Readable forms of setting values: colour names, font style names, line breaks.
#pragma once
#include <string>

#include "common/types.h"

// "#RRGGBB" gives the COLORREF 0x00BBGGRR; a system colour name ("btnface",
// "window", ...) gives 0x80000000 + its index, which the stub resolves on the
// target machine.
bool ParseColourName(const std::string& text, i32& colour);
// The name of the system colour with this index, in lower case; null past the
// last one.
const char* SystemColourName(u32 index);

// "bold", "italic", "underline", "strikeout", "heavy": the TitleFontStyle bit, 0 if unknown.
u32 FontStyleBit(const std::string& name);

// Every line break (LF, CR or CR LF) becomes CR LF, as Windows edit controls expect.
std::string WithCrLf(const std::string& text);

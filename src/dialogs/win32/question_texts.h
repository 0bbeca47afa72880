// Texts shared by the questions asked during the extraction.
#pragma once
#include "common/text.h"

// The last part of a path or entry name (after its last "\", "/" or ":"),
// without trailing NUL characters.
Text FileNamePart(const Text& path);

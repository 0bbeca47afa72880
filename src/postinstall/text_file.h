// Whole text files: the post-install steps write each of their files (the
// uninstall log, WININIT.INI, the batch file) in one piece.
#pragma once
#include "common/text.h"

// Creates the file (or empties it) and writes the text; false when the file
// could not be created, written or closed.
bool WriteTextFile(const char* path, const Text& text);

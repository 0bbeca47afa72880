// Commands the installation runs once the files are in place: a program or a
// web address, optionally followed by parameters, placed in the destination
// folder unless it is absolute or the folder map sends it elsewhere.
#pragma once
#include "common/text.h"

// At least 2 characters and a "ftp:" or "http:" address (any letter case), a
// drive ("X:...") or a network path ("\\..."). Anything else is relative,
// addresses beginning "https" or "mailto" included.
bool IsAbsoluteOrUrl(const Text& text);

// The program made absolute (its folder from the folder map, else `folder`),
// quoted when it holds a space, then a space and the parameters if any. A
// command that is absolute, or is a folder-map key as a whole, is taken
// entirely as the program.
Text ResolveCommand(const Text& command, const Text& folder);

// program: the resolved, quoted program of the command's first word;
// parameters: the rest of the command, macro-expanded.
void SplitCommand(const Text& command, const Text& folder, Text& program, Text& parameters);

// The folder a program runs in: its path up to the last "\" or ":", without
// the final "\" unless that makes a root ("C:\", or "\" behind another "\").
// Empty when the program has no folder part.
Text ProgramFolder(const Text& program);

// The program, quoted when it holds a space, and the parameters behind one
// space when there are any.
Text CommandLine(const Text& program, const Text& parameters);

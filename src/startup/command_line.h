// The command line: its split into parameters and the switch test.
#pragma once
#include "common/types.h"

// The parameters of one command line. Params[0] is the program path as typed,
// Params[1..Count] the parameters after it; all point into one allocation.
struct TCommandLine {
  char** Params;
  i32 Count;
};

// Splits a command line the way Windows programs split theirs: the program path
// runs to the first blank (or is quoted, with no escapes); after it, blanks
// separate parameters, quotes group, 2n backslashes before a quote give n and
// the quote still groups, 2n+1 give n and a literal quote, and "" inside quotes
// is a literal quote. Returns false only when memory runs out.
bool SplitCommandLine(const char* line, TCommandLine& out);
void FreeCommandLine(TCommandLine& cmd);

// True when a parameter after the program path equals the switch name ignoring
// letter case, either whole or from its second character (so "AUTO", "/auto"
// and "-Auto" match).
bool FindSwitch(const char* name, const TCommandLine& cmd);

// The value of a NAME=value parameter, found the way FindSwitch finds a switch
// (the whole parameter or it after one character; the name in any letter
// case): "LOG=C:\setup.log", "/log=x.txt". The first match wins; null when
// there is none. The value points into cmd.
const char* FindSwitchValue(const char* name, const TCommandLine& cmd);

// A command text split into the program and its parameters. Leading spaces are
// dropped; double quotes group; outside quotes a space, "<", ">" or "|" ends
// the program.
#pragma once
#include "common/text.h"

// The program, without its quotes.
Text CommandProgram(const Text& command);
// Everything behind the character that ended the program, unchanged; empty
// when nothing ended it.
Text CommandParameters(const Text& command);

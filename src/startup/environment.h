// The environment unit: a snapshot of the process environment, taken once when
// the program starts, and the lookups the macro expansion makes in it.
#pragma once
#include "common/text.h"
#include "common/text_list.h"

// One NAME=value entry per environment string, in the order of the environment block.
extern TextList EnvironmentList;

// Takes the snapshot (again). Runs by itself when the program starts.
void LoadEnvironmentList();

// The value of the first entry whose name equals name, letter case ignored; at
// most 255 characters; empty when there is none.
Text GetEnvironmentValue(const Text& name);

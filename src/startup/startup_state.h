// What the start-up decides once and later steps read.
#pragma once
#include "common/types.h"

// 1 when the command line carries the AUTO switch: no questions are asked.
extern u8 AutoMode;
// 1 with the QUIET switch: AUTO, and no message box either (each goes to the
// LOG= file, answered as its default button would be).
extern u8 QuietMode;

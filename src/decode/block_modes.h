// Method 2: LZ77 segments separated by mode changes. Only plain LZ77 (mode 0)
// is decoded so far; a change to any other mode ends the entry.
#pragma once
#include "common/types.h"

extern i32 CurrentMode, RequestedMode, SavedMode;
extern i32 OutputPos;
extern i32 DeltaDistParam, DeltaLenParam, ExeParam;
extern i32 HeldCount;
extern u8 DeltaAcc;

const i32 kModeLz = 0;
const i32 kModeDelta = 1;
const i32 kModeCalls = 2;

// Mode state at the start of an entry.
void ResetBlockModes();
// Reads the next mode and its parameters after a mode-change code.
void ReadModeChange();
i32 DecodeBlocked(u8* buffer, i32 size);
// Frees what the modes allocated (at the end of a run).
void ReleaseBlockModes();

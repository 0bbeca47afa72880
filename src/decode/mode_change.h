// Method 2's mode change: after its code in any mode's symbols, the next
// mode and its parameters. Each mode's decoder stops at the code and says
// so; whoever called it reads the rest here.
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"

// What the last mode change asked for. The parameters stay until a change
// into the same mode sends new ones.
struct TModeRequest {
  i32 RequestedMode;
  i32 DeltaDistParam, DeltaLenParam;  // of a delta block (mode 1)
  i32 ExeParam;                       // the call filter's setting (mode 2)
};

void ReadModeChange(TBitInput& in, TModeRequest& request);

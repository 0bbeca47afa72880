/*
 * Reads the next mode after a mode-change code, then only that mode's parameters; the other
 * parameters keep their earlier values.
 */
#include "decode/mode_change.h"

#include "decode/format.h"

void ReadModeChange(TBitInput& in, TModeRequest& request) {
  request.RequestedMode = (i32)ReadBits(in, kModeBits);
  if (request.RequestedMode == kModeDelta) {
    request.DeltaDistParam = (i32)ReadBits(in, kDeltaDistBits);
    request.DeltaLenParam = (i32)ReadBits(in, kDeltaLenBits);
  } else if (request.RequestedMode == kModeCalls) {
    request.ExeParam = (i32)ReadBits(in, kCallSettingBits);
  }
}

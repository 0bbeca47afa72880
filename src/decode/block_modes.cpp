#include "decode/block_modes.h"

#include "decode/bit_input.h"
#include "decode/lz_decoder.h"

i32 CurrentMode, RequestedMode, SavedMode;
i32 OutputPos;
i32 DeltaDistParam, DeltaLenParam, ExeParam;
i32 HeldCount;
u8 DeltaAcc;

void ResetBlockModes() {
  CurrentMode = kModeLz;
  RequestedMode = kModeLz;
  OutputPos = 0;
  HeldCount = 0;
  DeltaAcc = 0;
  DeltaLenParam = 0;
}

void ReadModeChange() {
  RequestedMode = (i32)ReadBits(8);
  if (RequestedMode == kModeDelta) {
    DeltaDistParam = (i32)ReadBits(8);
    DeltaLenParam = (i32)ReadBits(17);
  } else if (RequestedMode == kModeCalls) {
    ExeParam = (i32)ReadBits(8);
  }
}

i32 DecodeBlocked(u8* buffer, i32 size) {
  i32 delivered = 0;
  while (size - delivered > 0 && RequestedMode == kModeLz) {
    i32 n = LzDecodeTo(buffer + delivered, size - delivered);
    if (n == 0) break;
    delivered += n;
  }
  OutputPos += delivered;
  return delivered;
}

void ReleaseBlockModes() {}

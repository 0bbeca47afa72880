#include "decode/block_modes.h"

#include "decode/decoder.h"
#include "decode/format.h"
#include "decode/lz_decoder.h"

void ResetBlockModes(TBlockModes& modes) { modes.RequestedMode = kModeLz; }

void ReadModeChange(TBitInput& in, TBlockModes& modes) {
  modes.RequestedMode = (i32)ReadBits(in, kModeBits);
  // The parameters are read to stay in step with the stream; the modes that
  // use them keep them.
  if (modes.RequestedMode == kModeDelta) {
    ReadBits(in, kDeltaDistBits);
    ReadBits(in, kDeltaLenBits);
  } else if (modes.RequestedMode == kModeCalls) {
    ReadBits(in, kCallSettingBits);
  }
}

// A segment that delivers nothing ends the entry, so a run of mode changes
// over damaged data cannot keep the loop turning without output.
i32 DecodeBlocked(TDecoder& d, u8* buffer, i32 size) {
  i32 delivered = 0;
  while (size - delivered > 0 && d.Modes.RequestedMode == kModeLz) {
    i32 n = LzDecodeTo(d, buffer + delivered, size - delivered);
    if (n == 0) break;
    delivered += n;
  }
  return delivered;
}

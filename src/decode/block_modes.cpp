#include "decode/block_modes.h"

#include <string.h>

#include "decode/decoder.h"

namespace {

bool IsSound(i32 mode) { return mode >= kModeSoundFirst && mode <= kModeSoundLast; }

// Modes 0 and 2 take the call filter's held tail in front of their next
// bytes; every other mode would lose it or take it for its own data.
bool TakesCallTail(i32 mode) { return mode == kModeLz || mode == kModeCalls; }

// The call filter's tail, delivered as it stands (as a change to plain LZ77
// would deliver it) before a mode that does not take it starts.
i32 DeliverCallTail(TBlockModes& m, u8* buffer, i32 size) {
  i32 n = m.HeldCount < size ? m.HeldCount : size;
  memcpy(buffer, m.HeldBuffer, (size_t)n);
  memmove(m.HeldBuffer, m.HeldBuffer + n, (size_t)(m.HeldCount - n));
  m.HeldCount -= n;
  return n;
}

void SwitchMode(TDecoder& d) {
  TBlockModes& m = d.Modes;
  if (m.RequestedMode != m.CurrentMode) {
    if (IsSound(m.RequestedMode)) StartSound(d, m.RequestedMode);
    if (m.RequestedMode == kModePicture && !StartPicture(d)) m.Ended = 1;
  }
  m.CurrentMode = m.RequestedMode;
  if (m.CurrentMode >= 0 && m.CurrentMode <= kModePicture) m.ModesSeen |= (u8)(1u << m.CurrentMode);
}

}  // namespace

// The tables never change, so a decoder builds them for its first run only.
void BeginBlockModes(TBlockModes& modes) {
  if (modes.Aux.Built) return;
  BuildPredictorTables(modes.Aux);
  modes.Aux.Built = 1;
}

void EndBlockModes(TBlockModes& modes) { ReleasePicture(modes.Picture); }

void ResetBlockModes(TBlockModes& modes) {
  modes.CurrentMode = modes.RequestedMode = modes.SavedMode = kModeLz;
  modes.OutputPos = 0;
  modes.DeltaDistParam = modes.DeltaLenParam = modes.ExeParam = 0;
  modes.HeldCount = 0;
  modes.HeldIsDelta = 0;
  modes.DeltaDist = modes.DeltaTotal = modes.DeltaStep = modes.DeltaRow = modes.DeltaCol = 0;
  modes.DeltaAcc = 0;
  modes.Ended = 0;
  modes.ModesSeen = 0;
}

void ReadModeChange(TBitInput& in, TBlockModes& modes) {
  modes.RequestedMode = (i32)ReadBits(in, kModeBits);
  if (modes.RequestedMode == kModeDelta) {
    modes.DeltaDistParam = (i32)ReadBits(in, kDeltaDistBits);
    modes.DeltaLenParam = (i32)ReadBits(in, kDeltaLenBits);
  } else if (modes.RequestedMode == kModeCalls) {
    modes.ExeParam = (i32)ReadBits(in, kCallSettingBits);
  }
}

// Turns until the buffer is full or a turn delivers nothing with no mode
// change pending. Every mode change costs at least 8 bits of input, and past
// the end of the input nothing more is tried, so damaged data cannot keep it
// turning without output.
i32 DecodeBlocked(TDecoder& d, u8* buffer, i32 size) {
  TBlockModes& m = d.Modes;
  i32 delivered = 0;
  while (size > 0 && !m.Ended) {
    i32 n = 0;
    if (m.RequestedMode != m.CurrentMode && m.HeldCount > 0 && !m.HeldIsDelta &&
        !TakesCallTail(m.RequestedMode)) {
      n = DeliverCallTail(m, buffer, size);
    } else {
      SwitchMode(d);
      if (m.Ended) break;
      if (m.CurrentMode <= kModeCalls) {
        n = DecodeLzFiltered(d, buffer, size);
      } else if (IsSound(m.CurrentMode)) {
        n = DecodeSound(d, buffer, size);
        StoreToDictionary(d, buffer, n);
      } else if (m.CurrentMode == kModePicture) {
        n = DecodePicture(d, buffer, size);
        StoreToDictionary(d, buffer, n);
      }
    }
    m.OutputPos += (u32)n;
    buffer += n;
    size -= n;
    delivered += n;
    if (n == 0) {
      bool pending = m.RequestedMode != m.CurrentMode ||
                     (m.RequestedMode == kModeDelta && m.DeltaLenParam != 0);
      if (!pending || d.Bits.Overrun) break;
    }
  }
  return delivered;
}

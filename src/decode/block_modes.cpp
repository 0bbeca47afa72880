#include "decode/block_modes.h"

namespace {

bool IsSound(i32 mode) { return mode >= kModeSoundFirst && mode <= kModeSoundLast; }

// Modes 0 and 2 take the call filter's held tail in front of their next
// bytes; every other mode would lose it or take it for its own data.
bool TakesCallTail(i32 mode) { return mode == kModeLz || mode == kModeCalls; }

void SwitchMode(TBlockModes& m, TBitInput& in) {
  i32 requested = m.Request.RequestedMode;
  if (requested != m.CurrentMode) {
    if (IsSound(requested)) StartSound(m.Sound, requested);
    if (requested == kModePicture && !StartPicture(m.Picture, in, m.Aux)) m.Ended = 1;
  }
  m.CurrentMode = requested;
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
  modes.CurrentMode = modes.Request.RequestedMode = kModeLz;
  modes.OutputPos = 0;
  modes.Request.DeltaDistParam = modes.Request.DeltaLenParam = modes.Request.ExeParam = 0;
  ResetLzFilters(modes.Filters);
  modes.Ended = 0;
  modes.ModesSeen = 0;
}

// Turns until the buffer is full or a turn delivers nothing with no mode
// change pending. Every mode change costs at least 8 bits of input, and past
// the end of the input nothing more is tried, so damaged data cannot keep it
// turning without output.
i32 DecodeBlocked(TBlockModes& m, TLzState& lz, TBitInput& in, TDictionary& dict, i64& remaining, u8* buffer,
                  i32 size) {
  TModeRequest& request = m.Request;
  i32 delivered = 0;
  while (size > 0 && !m.Ended) {
    i32 n = 0;
    if (request.RequestedMode != m.CurrentMode && HoldsCallTail(m.Filters) &&
        !TakesCallTail(request.RequestedMode)) {
      n = DeliverCallTail(m.Filters, buffer, size);
    } else {
      SwitchMode(m, in);
      if (m.Ended) break;
      // The LZ77 filters read their mode changes themselves, as they come.
      bool modeChange = false;
      if (m.CurrentMode <= kModeCalls) {
        n = DecodeLzFiltered(m.Filters, request, m.CurrentMode, m.OutputPos, lz, in, dict, remaining, buffer, size);
        if (m.Filters.DeltaUnfinished) m.Ended = 1;
      } else if (IsSound(m.CurrentMode)) {
        n = DecodeSound(m.Sound, m.Aux, in, remaining, buffer, size, modeChange);
        StoreToDictionary(dict, buffer, n);
      } else if (m.CurrentMode == kModePicture) {
        n = DecodePicture(m.Picture, m.Aux, in, remaining, buffer, size, modeChange);
        StoreToDictionary(dict, buffer, n);
      }
      if (modeChange) ReadModeChange(in, request);
    }
    m.OutputPos += (u32)n;
    buffer += n;
    size -= n;
    delivered += n;
    if (n == 0) {
      bool pending = request.RequestedMode != m.CurrentMode ||
                     (request.RequestedMode == kModeDelta && request.DeltaLenParam != 0);
      if (!pending || in.Overrun) break;
    }
  }
  return delivered;
}

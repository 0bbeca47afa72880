#include "decode/lz_filters.h"

#include <string.h>

namespace {

bool IsBranch(u8 b) { return b == kCallOpcode || b == kJumpOpcode; }

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the byte at p is the word's low byte");

// The top bit of every byte of the 8 at p that is 0xE8 or 0xE9 (with the low
// bit set both become 0xE9, and a byte equal to it turns to zero); a byte
// above such a one may be flagged too, so only the lowest flag is exact.
u64 BranchOpcodeFlags(const u8* p) {
  const u64 ones = 0x0101010101010101ull;
  u64 x;
  memcpy(&x, p, 8);
  u64 v = (x | ones) ^ (ones * kJumpOpcode);
  return (v - ones) & ~v & (ones << 7);
}

void SubtractLe(u8* at, u32 value, i32 width) {
  u32 word = 0;
  for (i32 k = 0; k < width; k++) word |= (u32)at[k] << (8 * k);
  word -= value;
  for (i32 k = 0; k < width; k++) at[k] = (u8)(word >> (8 * k));
}

// Turns the addresses after 0xE8 and 0xE9 back from absolute to relative
// (setting 0: 16-bit after both; otherwise 32-bit after 0xE8, 16-bit after
// 0xE9). Only bytes with four more after them are looked at; returns where
// the scan stopped.
i32 TranslateCalls(u8* buffer, i32 n, u32 outputPos, i32 setting) {
  i32 i = 0;
  while (i < n - 4) {
    // Most of a program's bytes are neither opcode: eight at a time are
    // passed over while none of them is 0xE8 or 0xE9, and otherwise the scan
    // goes straight to the first that is.
    if (i + 8 <= n - 4) {
      u64 flags = BranchOpcodeFlags(buffer + i);
      if (flags == 0) {
        i += 8;
        continue;
      }
      // In halves: a 32-bit build has no 64-bit count of trailing zeros.
      u32 low = (u32)flags;
      i += (low ? __builtin_ctz(low) : 32 + __builtin_ctz((u32)(flags >> 32))) >> 3;
    }
    u32 p = outputPos + (u32)i;
    if (buffer[i] == kCallOpcode && setting != 0) {
      SubtractLe(buffer + i + 1, p, 4);
      i += 5;
    } else if (IsBranch(buffer[i])) {
      SubtractLe(buffer + i + 1, p, 2);
      i += 3;
    } else {
      i += 1;
    }
  }
  return i;
}

// An LZ77 step into buffer; a mode change it stops at is read at once, as
// the filters that follow (and the delta block's next step) depend on it.
i32 LzStep(TModeRequest& request, TLzState& lz, TBitInput& in, TDictionary& dict, i64& remaining, u8* buffer,
           i32 size) {
  bool modeChange = false;
  i32 n = LzDecodeTo(lz, in, dict, remaining, buffer, size, modeChange);
  if (modeChange) ReadModeChange(in, request);
  return n;
}

// Decodes the LZ77 segment of a delta block into the held buffer. False when
// the block cannot be completed: a length beyond the buffer, or the data
// stops (a step delivers nothing) before the block is full.
bool FillDeltaBlock(TLzFilters& f, TModeRequest& request, TLzState& lz, TBitInput& in, TDictionary& dict,
                    i64& remaining) {
  f.DeltaDist = request.DeltaDistParam;
  i32 length = request.DeltaLenParam;
  request.DeltaLenParam = 0;
  if (length > kMaxDeltaBlock) return false;
  f.HeldIsDelta = 1;
  do {
    i32 got = LzStep(request, lz, in, dict, remaining, f.HeldBuffer + f.HeldCount, kHeldBufferSize - f.HeldCount);
    if (got == 0) {
      if (f.HeldCount < length) return false;
      break;
    }
    f.HeldCount += got;
  } while (f.HeldCount < length);
  return true;
}

// Undoes the byte deltas and sets up the delivery: the block holds DeltaDist
// rows of DeltaStep bytes (row r = byte r of every record), delivered column
// by column. A block the distance does not divide into rows (distance 0, or
// shorter than one record) is delivered as it was decoded.
void PrepareDeltaBlock(TLzFilters& f, TModeRequest& request) {
  f.DeltaTotal = f.HeldCount;
  f.SavedMode = request.RequestedMode;
  request.RequestedMode = kModeDelta;
  f.DeltaRow = f.DeltaCol = 0;
  if (f.DeltaDist == 0 || f.DeltaTotal < f.DeltaDist) {
    f.DeltaStep = 0;
    return;
  }
  f.DeltaStep = f.DeltaTotal / f.DeltaDist;
  u8 acc = f.DeltaAcc;
  for (i32 k = 0; k < f.DeltaTotal; k++) acc = f.HeldBuffer[k] = (u8)(f.HeldBuffer[k] + acc);
  f.DeltaAcc = acc;
}

i32 DeliverDelta(TLzFilters& f, TModeRequest& request, TLzState& lz, TBitInput& in, TDictionary& dict,
                 i64& remaining, u8* buffer, i32 size) {
  if (f.HeldCount == 0) {
    if (!FillDeltaBlock(f, request, lz, in, dict, remaining)) {
      f.HeldCount = 0;
      f.DeltaUnfinished = 1;
      return 0;
    }
    PrepareDeltaBlock(f, request);
  }
  i32 n = size < f.HeldCount ? size : f.HeldCount;
  if (f.DeltaStep == 0) {
    memcpy(buffer, f.HeldBuffer + (f.DeltaTotal - f.HeldCount), (size_t)n);
  } else {
    // A block that is not a whole number of records reads past its end
    // here; those positions deliver 0 rather than bytes of an older block.
    i32 i = 0;
    for (;;) {
      if (f.DeltaRow < f.DeltaTotal) {
        if (i == n) break;
        i32 at = f.DeltaRow + f.DeltaCol;
        buffer[i++] = at < f.DeltaTotal ? f.HeldBuffer[at] : 0;
        f.DeltaRow += f.DeltaStep;
      } else {
        f.DeltaRow = 0;
        f.DeltaCol += 1;
      }
    }
  }
  f.HeldCount -= n;
  if (f.HeldCount == 0) {
    f.HeldIsDelta = 0;
    request.RequestedMode = f.SavedMode;
  }
  return n;
}

}  // namespace

void ResetLzFilters(TLzFilters& f) {
  f.SavedMode = kModeLz;
  f.HeldCount = 0;
  f.HeldIsDelta = 0;
  f.DeltaDist = f.DeltaTotal = f.DeltaStep = f.DeltaRow = f.DeltaCol = 0;
  f.DeltaAcc = 0;
  f.DeltaUnfinished = 0;
}

i32 DeliverCallTail(TLzFilters& f, u8* buffer, i32 size) {
  i32 n = f.HeldCount < size ? f.HeldCount : size;
  memcpy(buffer, f.HeldBuffer, (size_t)n);
  memmove(f.HeldBuffer, f.HeldBuffer + n, (size_t)(f.HeldCount - n));
  f.HeldCount -= n;
  return n;
}

i32 DecodeLzFiltered(TLzFilters& f, TModeRequest& request, i32 mode, u32 outputPos, TLzState& lz, TBitInput& in,
                     TDictionary& dict, i64& remaining, u8* buffer, i32 size) {
  if (mode == kModeDelta) return DeliverDelta(f, request, lz, in, dict, remaining, buffer, size);

  i32 held = f.HeldCount;
  if (held > size) return 0;  // a chunk far below kChunkSize; the next one takes them
  memcpy(buffer, f.HeldBuffer, (size_t)held);
  i32 n = held + LzStep(request, lz, in, dict, remaining, buffer + held, size - held);
  f.HeldCount = 0;
  if (mode == kModeCalls) {
    i32 stop = TranslateCalls(buffer, n, outputPos, request.ExeParam);
    // A branch too near the end waits for the bytes after it, unless the
    // entry has no more: then it goes out as it stands.
    if (remaining > 0) {
      for (i32 k = stop; k < n; k++) {
        if (!IsBranch(buffer[k])) continue;
        f.HeldCount = n - k;
        memcpy(f.HeldBuffer, buffer + k, (size_t)f.HeldCount);
        break;
      }
    }
  }
  return n - f.HeldCount;
}

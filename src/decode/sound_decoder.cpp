#include "decode/sound_decoder.h"

#include <string.h>

#include "decode/decoder.h"
#include "decode/mode_bits.h"

namespace {

// Both out of line: the loop inlines its byte four times.
__attribute__((noinline)) void ReadSoundTables(TDecoder& d, TSoundState& s, TModeBits& in) {
  in.Save();
  // A table with an over-full code is used as built: the data is damaged and
  // the entry's check value will say so.
  for (i32 t = 0; t < s.TableCount; t++) {
    TSoundTable& table = s.Tables[t];
    ReadWidths(d.Bits, d.Work, kSoundTableBits, table.Table, table.Widths, kSoundSymbols);
    for (i32 k = 0; k < (1 << kSoundTableBits); k++) {
      u16 sym = table.Table[k];
      table.Table[k] = (u16)(sym | table.Widths[sym] << kSoundWidthShift);
    }
  }
  s.SymbolsLeft = ReadBits(d.Bits, kSymbolCountBits);
  in.Load();
}

__attribute__((noinline)) void TakeModeChange(TDecoder& d, TModeBits& in) {
  in.Save();
  ReadModeChange(d.Bits, d.Modes);
  in.Load();
}

// The next residual of a channel as a byte; false at a mode change.
__attribute__((always_inline)) inline bool NextResidual(TDecoder& d, TSoundState& s, TModeBits& in, TSoundChannel& ch,
                         const TSoundTable* tables, u8& residual) {
  i32 v = 0;
  if (ch.State == 2) {
    // Inside a run of zero residuals: no symbol.
    if (ch.Sym == 0)
      ch.State = 1;
    else
      ch.Sym -= 1;
  } else {
    if (s.SymbolsLeft == 0) ReadSoundTables(d, s, in);
    in.Ensure(32);
    u16 entry = tables[ch.State == 1 ? kSoundRunTable : ch.High].Table[in.Bits >> (64 - kSoundTableBits)];
    i32 width = entry >> kSoundWidthShift;
    in.Bits <<= width;
    in.Count -= width;
    s.SymbolsLeft -= 1;  // from a count of 0 it never comes back to 0
    i32 sym = entry & kSoundSymbolMask;
    if (sym == kSoundModeChange) {
      TakeModeChange(d, in);
      return false;
    }
    if (ch.State == 1) {
      v = sym;
      ch.State = 0;
    } else if (sym < kSoundRunSymbols) {
      // A run of sym + 1 zero residuals, this one the first.
      ch.State = sym == 0 ? 1 : 2;
      ch.Sym = sym - 1;
    } else {
      v = sym - kSoundRunSymbols;
      ch.Avg = ((ch.Avg * 7) >> 3) + v;
      ch.High = ch.Avg > kSoundHighAverage;
    }
  }
  // Zigzag: 0, -1, 1, -2, 2, ...
  residual = (u8)((v >> 1) ^ -(v & 1));
  return true;
}

__attribute__((always_inline)) inline bool DecodeSoundByte(TDecoder& d, TSoundState& s, TModeBits& in, i32 c, u8& out) {
  TSoundChannel& ch = s.Channel[c];
  u8 residual;
  if (!NextResidual(d, s, in, ch, s.Tables + kSoundTablesPerChannel * c, residual)) return false;
  i32 lin = SoundLinearPrediction(ch);
  u8 byte = (u8)(SoundPrediction(ch, lin) + residual);
  out = byte;
  UpdateSoundPredictor(d.Modes.Aux, ch, lin, byte);
  return true;
}

// Groups of four, each byte's channel taken once per call; the last group
// of an entry may be partial. The bytes wait in locals and go out a group at
// a time: a byte store could alias any of the state and would make the
// compiler reload it all.
i32 DecodeSoundGroups(TDecoder& d, u8* buffer, i32 size) {
  TSoundState& s = d.Modes.Sound;
  const u8* channelOf = kSoundChannelOf[s.Layout];
  const i32 c0 = channelOf[0], c1 = channelOf[1], c2 = channelOf[2], c3 = channelOf[3];
  TModeBits in(d.Bits);
  i32 i = 0;
  // Past the end of the input nothing is sent: the entry ends short.
  u8 b0, b1, b2, b3;
  for (; i < size; i += 4) {
    i32 left = size - i;
    if (in.Overrun || !DecodeSoundByte(d, s, in, c0, b0)) goto done;
    if (left == 1 || in.Overrun || !DecodeSoundByte(d, s, in, c1, b1)) {
      buffer[i++] = b0;
      goto done;
    }
    if (left == 2 || in.Overrun || !DecodeSoundByte(d, s, in, c2, b2)) {
      buffer[i++] = b0;
      buffer[i++] = b1;
      goto done;
    }
    if (left == 3 || in.Overrun || !DecodeSoundByte(d, s, in, c3, b3)) {
      buffer[i++] = b0;
      buffer[i++] = b1;
      buffer[i++] = b2;
      goto done;
    }
    buffer[i] = b0;
    buffer[i + 1] = b1;
    buffer[i + 2] = b2;
    buffer[i + 3] = b3;
  }
done:
  in.Save();
  return i;
}

}  // namespace

void StartSound(TDecoder& d, i32 mode) {
  TSoundState& s = d.Modes.Sound;
  memset(s.Channel, 0, sizeof(s.Channel));
  s.SymbolsLeft = 0;
  s.Layout = mode - kModeSoundFirst;
  s.TableCount = kSoundTableCounts[s.Layout];
}

i32 DecodeSound(TDecoder& d, u8* buffer, i32 size) {
  size &= ~3;
  if (d.RemainingSize < size) size = (i32)d.RemainingSize;
  i32 done = DecodeSoundGroups(d, buffer, size);
  d.RemainingSize -= done;
  return done;
}

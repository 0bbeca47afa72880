#include "decode/sound_decoder.h"

#include <string.h>

#include "decode/decoder.h"

namespace {

void ReadSoundTables(TDecoder& d, TSoundState& s) {
  // A table with an over-full code is used as built: the data is damaged and
  // the entry's check value will say so.
  for (i32 t = 0; t < s.TableCount; t++)
    ReadWidths(d.Bits, d.Work, kSoundTableBits, s.Tables[t].Table, s.Tables[t].Widths, kSoundSymbols);
  s.SymbolsLeft = ReadBits(d.Bits, kSymbolCountBits);
}

i32 NextSymbol(TDecoder& d, TSoundState& s, i32 c) {
  if (s.SymbolsLeft == 0) ReadSoundTables(d, s);
  const TSoundChannel& ch = s.Channel[c];
  const TSoundTable& t = s.Tables[kSoundTablesPerChannel * c + (ch.State == 1 ? kSoundRunTable : ch.High)];
  EnsureBits(d.Bits, 32);
  u16 sym = t.Table[PeekBits(d.Bits, kSoundTableBits)];
  SkipBits(d.Bits, t.Widths[sym]);
  s.SymbolsLeft -= 1;  // from a count of 0 it never comes back to 0
  return sym;
}

// The next residual of channel c as a byte; false at a mode change.
bool NextResidual(TDecoder& d, TSoundState& s, i32 c, u8& residual) {
  TSoundChannel& ch = s.Channel[c];
  if (ch.State != 2) {
    ch.Sym = NextSymbol(d, s, c);
    if (ch.Sym == kSoundModeChange) {
      ReadModeChange(d.Bits, d.Modes);
      return false;
    }
  }
  i32 v;
  if (ch.State == 2 || (ch.State == 0 && ch.Sym < kSoundRunSymbols)) {
    ch.State = 2;
    if (ch.Sym == 0)
      ch.State = 1;
    else
      ch.Sym -= 1;
    v = 0;
  } else if (ch.State == 1) {
    v = ch.Sym;
    ch.State = 0;
  } else {
    v = ch.Sym - kSoundRunSymbols;
    ch.Avg = ((ch.Avg * 7) >> 3) + v;
    ch.High = ch.Avg > kSoundHighAverage;
  }
  // Zigzag: 0, -1, 1, -2, 2, ...
  residual = (u8)((v & 1) ? 255 - v / 2 : v / 2);
  return true;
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
  TSoundState& s = d.Modes.Sound;
  size &= ~3;
  if (d.RemainingSize < size) size = (i32)d.RemainingSize;
  i32 i = 0;
  // Past the end of the input nothing is sent: the entry ends short.
  for (; i < size && !d.Bits.Overrun; i++) {
    i32 c = kSoundChannelOf[s.Layout][i & 3];
    u8 residual;
    if (!NextResidual(d, s, c, residual)) break;
    TSoundChannel& ch = s.Channel[c];
    i32 lin = SoundLinearPrediction(ch);
    u8 byte = (u8)(SoundPrediction(ch, lin) + residual);
    buffer[i] = byte;
    UpdateSoundPredictor(d.Modes.Aux, ch, lin, byte);
  }
  d.RemainingSize -= i;
  return i;
}

#include "decode/sound_decoder.h"

#include <string.h>

#include "decode/decoder.h"

namespace {

// Channel of byte i of a call, by i mod 4, for each layout.
const u8 kChannelOf[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2}, {1, 0, 2, 0}};
const i32 kTableCounts[4] = {3, 6, 9, 9};

const i32 kRunTable = 2;         // the channel's table for the symbol after a run
const i32 kHighAverage = 40;
const i32 kNudgeEvery = 32;      // bytes of a channel between weight adjustments
const i32 kFadeEvery = 256;      // bytes of a channel between fades of the error sums
const i32 kMaxCoef = 17;

i32 Abs(i32 v) { return v < 0 ? -v : v; }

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
  const TSoundTable& t = s.Tables[kSoundTablesPerChannel * c + (ch.State == 1 ? kRunTable : ch.High)];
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
    ch.High = ch.Avg > kHighAverage;
  }
  // Zigzag: 0, -1, 1, -2, 2, ...
  residual = (u8)((v & 1) ? 255 - v / 2 : v / 2);
  return true;
}

i32 LinearPrediction(const TSoundChannel& ch) {
  i32 sum = 8 * ch.Last;
  for (i32 k = 0; k < 4; k++) sum += ch.Coef[k] * ch.Hist[k];
  return (sum >> 3) & 0xFF;
}

// Every 32nd byte: the weight nudge that would have cost least over the last
// 32 bytes is made (ties to the lower candidate; the last means none).
void NudgeWeights(TSoundChannel& ch) {
  i32 best = 8;
  i32 smallest = 65535;
  for (i32 j = 8; j >= 0; j--) {
    if (ch.Acc[j] <= smallest) {
      smallest = ch.Acc[j];
      best = j;
    }
  }
  for (i32 j = 0; j < 9; j++) ch.Acc[j] = 0;
  if (best == 8) return;
  i32& coef = ch.Coef[best / 2];
  if (best % 2 == 0) {
    if (coef > -kMaxCoef) coef -= 1;
  } else {
    if (coef < kMaxCoef) coef += 1;
  }
}

void Update(const TPredictorTables& aux, TSoundChannel& ch, i32 lin, u8 byte) {
  ch.Count += 1;
  i32 e = 8 * (i32)(i8)(u8)(lin - byte);
  for (i32 k = 0; k < 4; k++) {
    ch.Acc[2 * k] += Abs(e - ch.Hist[k]);
    ch.Acc[2 * k + 1] += Abs(e + ch.Hist[k]);
  }
  ch.Acc[8] += Abs(e);
  ch.ErrA += aux.AbsBits[(u8)(lin - byte)];
  ch.ErrB += aux.AbsBits[(u8)(ch.Last - byte)];
  ch.Diff = (i8)(u8)(byte - ch.Last);
  ch.Last = byte;
  if (ch.Count % kNudgeEvery == 0) {
    NudgeWeights(ch);
    if (ch.Count % kFadeEvery == 0) {
      ch.ErrA -= ch.SavedA;
      ch.SavedA = ch.ErrA;
      ch.ErrB -= ch.SavedB;
      ch.SavedB = ch.ErrB;
    }
  }
  ch.Hist[3] = ch.Hist[2];
  ch.Hist[2] = ch.Hist[1];
  ch.Hist[1] = ch.Diff - ch.Hist[0];
  ch.Hist[0] = ch.Diff;
}

}  // namespace

void StartSound(TDecoder& d, i32 mode) {
  TSoundState& s = d.Modes.Sound;
  memset(s.Channel, 0, sizeof(s.Channel));
  s.SymbolsLeft = 0;
  s.Layout = mode - kModeSoundFirst;
  s.TableCount = kTableCounts[s.Layout];
}

i32 DecodeSound(TDecoder& d, u8* buffer, i32 size) {
  TSoundState& s = d.Modes.Sound;
  size &= ~3;
  if (d.RemainingSize < size) size = (i32)d.RemainingSize;
  i32 i = 0;
  // Past the end of the input nothing is sent: the entry ends short.
  for (; i < size && !d.Bits.Overrun; i++) {
    i32 c = kChannelOf[s.Layout][i & 3];
    u8 residual;
    if (!NextResidual(d, s, c, residual)) break;
    TSoundChannel& ch = s.Channel[c];
    i32 lin = LinearPrediction(ch);
    i32 prediction = ch.ErrA > ch.ErrB ? ch.Last : lin;
    u8 byte = (u8)(prediction + residual);
    buffer[i] = byte;
    Update(d.Modes.Aux, ch, lin, byte);
  }
  d.RemainingSize -= i;
  return i;
}

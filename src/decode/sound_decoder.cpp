#include "decode/sound_decoder.h"

#include <string.h>

#include "decode/huffman.h"
#include "decode/mode_bits.h"

namespace {

// Rare: kept out of the byte loop.
__attribute__((noinline)) void ReadSoundTables(TSoundState& s, TModeBits& in) {
  in.Save();
  THuffmanWork work;  // the table builder's scratch: nothing in it outlives the tables
  // A table with an over-full code is used as built: the data is damaged and
  // the entry's check value will say so.
  for (i32 t = 0; t < s.TableCount; t++) {
    TSoundTable& table = s.Tables[t];
    ReadWidths(in.In, work, kSoundTableBits, table.Table, table.Widths, kSoundSymbols);
    for (i32 k = 0; k < (1 << kSoundTableBits); k++) {
      u16 sym = table.Table[k];
      table.Table[k] = (u16)(sym | table.Widths[sym] << kSoundWidthShift);
    }
  }
  s.SymbolsLeft = ReadBits(in.In, kSymbolCountBits);
  in.Load();
}

inline void StoreLe32(u8* p, u32 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
  p[2] = (u8)(v >> 16);
  p[3] = (u8)(v >> 24);
}

// The next residual of a channel as a byte; false at a mode-change code.
__attribute__((always_inline)) inline bool NextResidual(TSoundState& s, TModeBits& in, TSoundChannel& ch,
                                                        const TSoundTable* tables, u8& residual) {
  i32 v = 0;
  if (ch.State == 2) {
    // Inside a run of zero residuals: no symbol.
    if (ch.Sym == 0)
      ch.State = 1;
    else
      ch.Sym -= 1;
  } else {
    if (s.SymbolsLeft == 0) ReadSoundTables(s, in);
    in.Ensure(32);
    u16 entry = tables[ch.State == 1 ? kSoundRunTable : ch.High].Table[in.Bits >> (64 - kSoundTableBits)];
    i32 width = entry >> kSoundWidthShift;
    in.Bits <<= width;
    in.Count -= width;
    s.SymbolsLeft -= 1;  // from a count of 0 it never comes back to 0
    i32 sym = entry & kSoundSymbolMask;
    if (sym == kSoundModeChange) return false;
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

__attribute__((always_inline)) inline bool DecodeSoundByte(TSoundState& s, const TPredictorTables& aux, TModeBits& in,
                                                           i32 c, u8& out) {
  TSoundChannel& ch = s.Channel[c];
  u8 residual;
  if (!NextResidual(s, in, ch, s.Tables + kSoundTablesPerChannel * c, residual)) return false;
  i32 lin = SoundLinearPrediction(ch);
  u8 byte = (u8)(SoundPrediction(ch, lin) + residual);
  out = byte;
  UpdateSoundPredictor(aux, ch, lin, byte);
  return true;
}

// One copy of the byte's work (the stub pays for every copy). The bytes
// gather in a word and go out four at a time: a byte store could alias any
// of the state and would make the compiler reload it all.
i32 DecodeSoundBytes(TSoundState& s, const TPredictorTables& aux, TBitInput& bits, u8* buffer, i32 size,
                     bool& modeChange) {
  const u8* channelOf = kSoundChannelOf[s.Layout];
  TModeBits in(bits);
  u32 group = 0;
  i32 i = 0;
  // Past the end of the input nothing is sent: the entry ends short.
  for (; i < size && !in.Overrun; i++) {
    u8 byte;
    if (!DecodeSoundByte(s, aux, in, channelOf[i & 3], byte)) {
      modeChange = true;
      break;
    }
    group |= (u32)byte << (8 * (i & 3));
    if ((i & 3) == 3) {
      StoreLe32(buffer + i - 3, group);
      group = 0;
    }
  }
  for (i32 k = i & ~3; k < i; k++, group >>= 8) buffer[k] = (u8)group;
  in.Save();
  return i;
}

}  // namespace

void StartSound(TSoundState& s, i32 mode) {
  memset(s.Channel, 0, sizeof(s.Channel));
  s.SymbolsLeft = 0;
  s.Layout = mode - kModeSoundFirst;
  s.TableCount = kSoundTableCounts[s.Layout];
}

i32 DecodeSound(TSoundState& s, const TPredictorTables& aux, TBitInput& in, i64& remaining, u8* buffer, i32 size,
                bool& modeChange) {
  size &= ~3;
  if (remaining < size) size = (i32)remaining;
  i32 done = DecodeSoundBytes(s, aux, in, buffer, size, modeChange);
  remaining -= done;
  return done;
}

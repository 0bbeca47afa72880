// What the sound modes' decoder and the builder's encoder must compute alike:
// which channel each byte belongs to, and the adaptive predictor of a channel.
// Any difference between the two sides would decode different samples, so both
// take it from here.
#pragma once
#include "common/types.h"
#include "decode/format.h"
#include "decode/predictor_tables.h"

struct TSoundChannel {
  i32 ErrA, ErrB;      // running cost of the linear predictor and of repeating the last byte
  i32 SavedA, SavedB;  // subtracted at every 256-byte mark, so old history fades
  i32 Hist[4];         // the last difference, then the last three second differences
  i32 Coef[4];         // predictor weights, -17..17
  // Costs of the weight nudges over the last 32 bytes: weight k one lower,
  // one higher, and no nudge. Candidate 2k is "k lower", 2k + 1 "k higher",
  // 8 "none"; ties go to the lower candidate.
  i32 AccLower[4], AccHigher[4], AccNone;
  u32 Count;           // bytes of the channel decoded
  i32 Last;            // last byte
  i32 State;           // 0 normal, 2 inside a run of zero residuals, 1 the symbol after a run
  i32 Sym;             // last symbol; the run counter in state 2
  i32 Avg;             // decaying average of recent residual symbols
  i32 High;            // Avg > 40: the channel's second table
};

// Channel of byte i of a group of four, by i mod 4, for each layout (mode - 3).
const u8 kSoundChannelOf[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2}, {1, 0, 2, 0}};
const i32 kSoundTableCounts[4] = {3, 6, 9, 9};

const i32 kSoundRunTable = 2;      // the channel's table for the symbol after a run
const i32 kSoundHighAverage = 40;  // above it the channel takes its second table
const i32 kSoundNudgeEvery = 32;   // bytes of a channel between weight adjustments
const i32 kSoundFadeEvery = 256;   // bytes of a channel between fades of the error sums
const i32 kSoundMaxCoef = 17;

inline i32 SoundLinearPrediction(const TSoundChannel& ch) {
  i32 sum = 8 * ch.Last + ch.Coef[0] * ch.Hist[0] + ch.Coef[1] * ch.Hist[1] + ch.Coef[2] * ch.Hist[2] +
            ch.Coef[3] * ch.Hist[3];
  return (sum >> 3) & 0xFF;
}

// The linear prediction, or the last byte again while that has cost less.
inline i32 SoundPrediction(const TSoundChannel& ch, i32 lin) { return ch.ErrA > ch.ErrB ? ch.Last : lin; }

// Every 32nd byte: the weight nudge that would have cost least over the last
// 32 bytes is made. The sums stay far below 65535 (32 bytes of at most
// 8 * 128 + 255 each), so the first smallest candidate wins. Out of line:
// rare, and the decoder's loop is smaller without it.
__attribute__((noinline)) inline void NudgeSoundWeights(TSoundChannel& ch) {
  i32 best = 8;
  i32 smallest = ch.AccNone;
  for (i32 k = 3; k >= 0; k--) {
    if (ch.AccHigher[k] <= smallest) smallest = ch.AccHigher[k], best = 2 * k + 1;
    if (ch.AccLower[k] <= smallest) smallest = ch.AccLower[k], best = 2 * k;
  }
  for (i32 k = 0; k < 4; k++) {
    ch.AccLower[k] = ch.AccHigher[k] = 0;
    ch.Coef[k] -= (best == 2 * k) & (ch.Coef[k] > -kSoundMaxCoef);
    ch.Coef[k] += (best == 2 * k + 1) & (ch.Coef[k] < kSoundMaxCoef);
  }
  ch.AccNone = 0;
}

inline i32 SoundAbs(i32 v) { return v < 0 ? -v : v; }

// After each byte of the channel, with lin its linear prediction.
// Inlined into the decoder's loop: a call would send the channel through memory.
__attribute__((always_inline)) inline void UpdateSoundPredictor(const TPredictorTables& aux, TSoundChannel& ch, i32 lin, u8 byte) {
  ch.Count += 1;
  i32 e = 8 * (i32)(i8)(u8)(lin - byte);
  for (i32 k = 0; k < 4; k++) {
    ch.AccLower[k] += SoundAbs(e - ch.Hist[k]);
    ch.AccHigher[k] += SoundAbs(e + ch.Hist[k]);
  }
  ch.AccNone += SoundAbs(e);
  ch.ErrA += aux.AbsBits[(u8)(lin - byte)];
  ch.ErrB += aux.AbsBits[(u8)(ch.Last - byte)];
  i32 diff = (i8)(u8)(byte - ch.Last);
  ch.Last = byte;
  if (ch.Count % kSoundNudgeEvery == 0) {
    NudgeSoundWeights(ch);
    if (ch.Count % kSoundFadeEvery == 0) {
      ch.ErrA -= ch.SavedA;
      ch.SavedA = ch.ErrA;
      ch.ErrB -= ch.SavedB;
      ch.SavedB = ch.ErrB;
    }
  }
  ch.Hist[3] = ch.Hist[2];
  ch.Hist[2] = ch.Hist[1];
  ch.Hist[1] = diff - ch.Hist[0];
  ch.Hist[0] = diff;
}

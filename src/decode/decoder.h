// The decoder's interface: begin a run (allocate the dictionary), start an
// entry, take its unpacked bytes chunk by chunk until none come, end the run.
#pragma once
#include "common/types.h"

// n of the dictionary size 2^(10+n); set before BeginDecoding. The archive
// format carries 4 bits, so 0..15 are valid.
extern i32 DictExponent;
const i32 kMaxDictExponent = 15;

// The sliding window of the run; also receives stored and filtered output.
extern u8* Dictionary;
extern i32 DictSize, DictMask;
extern i32 DictPos;  // next write position
extern u8 FreshDictionary;

extern u64 RunDone;  // unpacked bytes delivered in this run

// The entry being decoded.
extern i64 RemainingSize;  // unpacked bytes not yet delivered
extern u32 FileCrcReg;     // CRC register over the delivered bytes, compared with FileCrc
extern u64 FileDone;       // unpacked bytes of the entry delivered so far

// Bit-count tables for the sound and picture modes.
extern i32 BitLengths[256];
extern i32 ZigzagBits[256];
extern i32 AbsBits[257];

// The chunk size the extraction uses; LZ77 steps keep 259 bytes of it spare.
const i32 kChunkSize = 16384;

void BeginDecoding();
void StartFile();
// Next unpacked bytes of the entry into buffer; 0 = the entry is complete.
i32 DecodeChunk(u8* buffer, i32 size);
void EndDecoding();

void StoreToDictionary(const u8* buffer, i32 count);
i32 DecodeStored(u8* buffer, i32 size);

// The compressed data of an entry as one bit stream: packed bytes taken as
// 32-bit little-endian words, each word consumed from bit 31 down to bit 0.
#pragma once
#include "common/types.h"

const i32 kBitBufferSize = 16384;
const i32 kBitBufferWords = kBitBufferSize / 4;
const i32 kRefillWord = kBitBufferWords - 2;  // 4094: the last two words move to the front

// Packed bytes of the current entry.
extern u8 BitBuffer[kBitBufferSize];
extern i32 WordIndex;  // word that holds the next bit
extern i32 BitPos;     // bits of that word already consumed, 0..31
extern u32 BitWindow;  // the next 32 bits, the next bit in bit 31

inline u32 BitWord(i32 index) { return GetLe32(BitBuffer + 4 * index); }

// Reads up to count packed bytes of the current entry (following it across
// volumes, deciphering it when encrypted); buffer needs count + 7 bytes of room.
// Returns the bytes delivered, at most count.
i32 ReadPacked(u8* buffer, i32 count);
void StartBitInput();
void SkipBits(i32 n);  // n in 0..32
void RefillBits();
// The next n bits (0..32), most significant first, consumed.
u32 ReadBits(i32 n);
// k bits, then one more 2^k for every 1 bit up to the first 0 bit.
u32 ReadNumber(i32 k);

// Turns LZ tokens into blocks: each block carries its own two code tables,
// its symbol count and its symbols. Where the statistics change, a run of
// tokens is split into blocks with tables of their own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builder/compress/bit_writer.h"
#include "builder/compress/lz_format.h"

struct BlockCodes {
  uint8_t mainLengths[kMainSymbols];
  uint8_t lengthLengths[kLengthSymbols];
};

// Code lengths fitted to the tokens (two codes at least in each table).
void FitCodes(const LzToken* tokens, size_t count, BlockCodes& codes);

// Total bits of one block of these tokens, tables included.
size_t BlockBits(const LzToken* tokens, size_t count);

// One block: 1..kMaxBlockSymbols tokens.
void WriteBlock(BitWriter& out, const LzToken* tokens, size_t count);

// Any number of tokens, cut into blocks; with `split` set, long runs are
// divided further wherever separate tables make the result smaller.
void WriteBlocks(BitWriter& out, const LzToken* tokens, size_t count, bool split);

// Turns LZ tokens into blocks: each block carries its own two code tables,
// its symbol count and its symbols. Where the statistics change, a run of
// tokens is split into blocks with tables of their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

#include "builder/compress/bit_writer.h"
#include "builder/compress/lz_format.h"

struct BlockCodes {
  uint8_t mainLengths[kMainSymbols];
  uint8_t lengthLengths[kLengthSymbols];
};

// Code lengths fitted to the tokens, the fewest bits for tables and symbols
// together (two codes at least in each table).
void FitCodes(const LzToken* tokens, size_t count, BlockCodes& codes);

// Total bits of one block of these tokens, tables included; the codes
// FitCodes gives them in `fitted` when set.
size_t BlockBits(const LzToken* tokens, size_t count, BlockCodes* fitted = nullptr);

// One block: 1..kMaxBlockSymbols tokens.
void WriteBlock(BitWriter& out, const LzToken* tokens, size_t count);

// How readily a run of tokens is divided into blocks with tables of their
// own: a split has to save at least this many bits. Every block costs the
// decoder a table build (as long as decoding a few kilobytes), so the
// default levels split only where that pays in size; the smallest level
// splits wherever it saves anything.
const size_t kNeverSplit = std::numeric_limits<size_t>::max();
const size_t kSplitForSpeed = 1024;
const size_t kSplitForSize = 1;

// Any number of tokens, cut into blocks; long runs are divided further
// wherever separate tables save at least `splitGainBits`.
void WriteBlocks(BitWriter& out, const LzToken* tokens, size_t count, size_t splitGainBits);

// Delta blocks of method 2, forward: a run of fixed-size records sent as
// rows (byte r of every record), each byte as its difference to the byte
// before it, which makes columns of slowly changing numbers compressible.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "builder/compress/compress.h"

// The longest block of `distance`-byte records the decoder holds whole.
size_t DeltaBlockLength(int distance);

// What the decoder's LZ77 segment must deliver for a block of `size` bytes
// (a whole number of records): the rows, then the running difference. `acc`
// is the last byte of the previous block's rows (0 at the entry's start) and
// is left at this block's.
void EncodeDeltaBlock(const uint8_t* block, size_t size, int distance, uint8_t& acc, uint8_t* out);

// The record size that makes a sample of the data pack smallest through delta
// blocks, or 0 when plain LZ77 packs it as well.
int FindDeltaDistance(const uint8_t* data, size_t size, const CompressOptions& options);

// Stretches inside a larger file (tables in a program, say) whose bytes
// become much more predictable as differences between records: each a whole
// number of records of `distance` bytes, in order, not overlapping.
struct DeltaRegion {
  size_t begin, end;
  int distance;
};
std::vector<DeltaRegion> FindDeltaRegions(const uint8_t* data, size_t size);

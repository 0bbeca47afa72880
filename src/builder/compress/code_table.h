// Sends the code lengths of one alphabet the way the decoder's width reader
// takes them: last index (9 bits), low and up (4 bits each), the 3-bit lengths
// of the up+1 width codes, then per symbol the difference modulo up from the
// previous symbol's value (value = length - low, 0 for unused), with width
// code `up` standing for a run of 4..19 zero differences.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builder/compress/bit_writer.h"
#include "decode/format.h"

// Bits WriteCodeTable would write for these lengths (at least two nonzero).
size_t CodeTableBits(const uint8_t* lengths, int alphabet);

void WriteCodeTable(BitWriter& out, const uint8_t* lengths, int alphabet);

// The decoder's width sort decides which code each symbol gets among symbols
// of equal length, so the encoder runs that very sort (through the decoder's
// working arrays) over its own lengths.
#pragma once
#include <cstdint>

void SortWidthsInOrder(uint16_t* keys, uint16_t* symbols, int l, int r);

// The decoder's width sort decides which code each symbol gets among symbols
// of equal length, so the encoder must order them exactly as it does.
#pragma once
#include <cstdint>

void SortWidthsInOrder(uint16_t* keys, uint16_t* symbols, int l, int r);

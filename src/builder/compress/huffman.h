// Code lengths from symbol frequencies, and the code bits the decoder's
// table builder gives each length.
#pragma once
#include <cstdint>

// Optimal prefix-code lengths limited to maxLength bits. The result never
// over-fills the code space, and at least two symbols get a nonzero length
// (the decoder's single-code case is never relied upon): unused symbols are
// added when fewer than two are used.
void BuildCodeLengths(const uint32_t* freq, int count, int maxLength, uint8_t* lengths);

// The code of every symbol 0..lastIndex as the decoder assigns it to a table of
// 2^tableWidth entries: slots go from the shortest length to the longest in
// the order the decoder's width sort leaves; the code is the slot position's
// top bits. Symbols of length 0 get code 0.
void AssignCodes(const uint8_t* lengths, int lastIndex, int tableWidth, uint16_t* codes);

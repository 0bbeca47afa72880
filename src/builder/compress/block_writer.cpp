#include "builder/compress/block_writer.h"

#include <algorithm>
#include <cassert>

#include "builder/compress/code_table.h"
#include "builder/compress/huffman.h"

namespace {

const size_t kMinSplitBlock = 512;
const size_t kFlatterCodesBelow = 4096;

void Count(const LzToken* tokens, size_t count, uint32_t* mainFreq, uint32_t* lengthFreq) {
  std::fill(mainFreq, mainFreq + kMainSymbols, 0);
  std::fill(lengthFreq, lengthFreq + kLengthSymbols, 0);
  for (size_t i = 0; i < count; i++) {
    mainFreq[tokens[i].main]++;
    if (tokens[i].IsMatch()) lengthFreq[tokens[i].lengthSymbol]++;
  }
}

int LastUsed(const uint8_t* lengths, int alphabet) {
  int last = 0;
  for (int s = 0; s < alphabet; s++)
    if (lengths[s]) last = s;
  return last;
}

// Splits [tokens, tokens+count) in two where that costs least, at one of a
// few evenly spaced points, and each part again while splitting saves at
// least `gainBits`.
void WriteSplit(BitWriter& out, const LzToken* tokens, size_t count, size_t wholeBits, size_t gainBits) {
  const int kPoints = 8;
  size_t bestAt = 0, bestLeft = 0, bestRight = 0;
  if (count >= 2 * kMinSplitBlock) {
    for (int k = 1; k < kPoints; k++) {
      size_t at = count * k / kPoints;
      if (at < kMinSplitBlock || count - at < kMinSplitBlock) continue;
      size_t left = BlockBits(tokens, at), right = BlockBits(tokens + at, count - at);
      if (!bestAt || left + right < bestLeft + bestRight) bestAt = at, bestLeft = left, bestRight = right;
    }
  }
  if (bestAt && bestLeft + bestRight < wholeBits && wholeBits - (bestLeft + bestRight) >= gainBits) {
    WriteSplit(out, tokens, bestAt, bestLeft, gainBits);
    WriteSplit(out, tokens + bestAt, count - bestAt, bestRight, gainBits);
    return;
  }
  WriteBlock(out, tokens, count);
}

// Both tables and the symbols' bits, extra bits left out.
size_t CodedBits(const uint32_t* freq, int alphabet, const uint8_t* lengths) {
  size_t bits = CodeTableBits(lengths, alphabet);
  for (int s = 0; s < alphabet; s++) bits += (size_t)freq[s] * lengths[s];
  return bits;
}

// The code lengths for one alphabet of a block that cost least with their
// table: a small block's table weighs as much as its symbols, and a flatter
// code (a lower length limit) sends its widths in fewer bits.
size_t FitAlphabet(const uint32_t* freq, int alphabet, uint8_t* lengths) {
  BuildCodeLengths(freq, alphabet, kLzTableBits, lengths);
  size_t best = CodedBits(freq, alphabet, lengths);
  size_t used = 0, symbols = 0;
  for (int s = 0; s < alphabet; s++) used += freq[s] != 0, symbols += freq[s];
  // Only where the table is a fair share of the block is a flatter one worth pricing.
  if (symbols > kFlatterCodesBelow) return best;
  int floor = 1;
  while (((size_t)1 << floor) < std::max<size_t>(used, 2)) floor++;
  uint8_t trial[kMainSymbols];
  int longest = *std::max_element(lengths, lengths + alphabet);
  for (int limit = longest - 1; limit >= std::max(floor, 2); limit--) {
    BuildCodeLengths(freq, alphabet, limit, trial);
    size_t bits = CodedBits(freq, alphabet, trial);
    if (bits >= best) break;  // flatter still costs the symbols more than the table saves
    best = bits;
    std::copy(trial, trial + alphabet, lengths);
  }
  return best;
}

}  // namespace

void FitCodes(const LzToken* tokens, size_t count, BlockCodes& codes) { BlockBits(tokens, count, &codes); }

size_t BlockBits(const LzToken* tokens, size_t count, BlockCodes* fitted) {
  uint32_t mainFreq[kMainSymbols], lengthFreq[kLengthSymbols];
  Count(tokens, count, mainFreq, lengthFreq);
  BlockCodes codes;
  size_t bits = FitAlphabet(mainFreq, kMainSymbols, codes.mainLengths) +
                FitAlphabet(lengthFreq, kLengthSymbols, codes.lengthLengths) + kSymbolCountBits;
  for (size_t i = 0; i < count; i++) bits += tokens[i].extraBits;
  if (fitted) *fitted = codes;
  return bits;
}

void WriteBlock(BitWriter& out, const LzToken* tokens, size_t count) {
  assert(count >= 1 && count <= (size_t)kMaxBlockSymbols);
  BlockCodes codes;
  FitCodes(tokens, count, codes);
  uint16_t mainCodes[kMainSymbols], lengthCodes[kLengthSymbols];
  AssignCodes(codes.mainLengths, LastUsed(codes.mainLengths, kMainSymbols), kLzTableBits, mainCodes);
  AssignCodes(codes.lengthLengths, LastUsed(codes.lengthLengths, kLengthSymbols), kLzTableBits,
              lengthCodes);
  WriteCodeTable(out, codes.mainLengths, kMainSymbols);
  WriteCodeTable(out, codes.lengthLengths, kLengthSymbols);
  out.Put((uint32_t)count, kSymbolCountBits);
  for (size_t i = 0; i < count; i++) {
    const LzToken& t = tokens[i];
    out.Put(mainCodes[t.main], codes.mainLengths[t.main]);
    out.Put(t.extra, t.extraBits);  // a new distance's low bits, or a mode change's mode and parameters
    if (!t.IsMatch()) continue;
    out.Put(lengthCodes[t.lengthSymbol], codes.lengthLengths[t.lengthSymbol]);
  }
}

void WriteBlocks(BitWriter& out, const LzToken* tokens, size_t count, size_t splitGainBits) {
  // Equal shares under the size limit rather than full blocks and a stub.
  size_t blocks = (count + kMaxBlockSymbols - 1) / kMaxBlockSymbols;
  size_t done = 0;
  for (size_t b = 0; b < blocks; b++) {
    size_t size = (count - done) / (blocks - b);
    // A run too short to split is not priced whole either.
    if (splitGainBits != kNeverSplit && size >= 2 * kMinSplitBlock)
      WriteSplit(out, tokens + done, size, BlockBits(tokens + done, size), splitGainBits);
    else
      WriteBlock(out, tokens + done, size);
    done += size;
  }
}

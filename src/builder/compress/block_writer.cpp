#include "builder/compress/block_writer.h"

#include <algorithm>
#include <cassert>

#include "builder/compress/code_table.h"
#include "builder/compress/huffman.h"

namespace {

const size_t kMinSplitBlock = 2048;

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

// Splits [tokens, tokens+count) in halves while the halves cost less.
void WriteSplit(BitWriter& out, const LzToken* tokens, size_t count, size_t wholeBits) {
  if (count >= 2 * kMinSplitBlock) {
    size_t half = count / 2;
    size_t leftBits = BlockBits(tokens, half);
    size_t rightBits = BlockBits(tokens + half, count - half);
    if (leftBits + rightBits < wholeBits) {
      WriteSplit(out, tokens, half, leftBits);
      WriteSplit(out, tokens + half, count - half, rightBits);
      return;
    }
  }
  WriteBlock(out, tokens, count);
}

}  // namespace

void FitCodes(const LzToken* tokens, size_t count, BlockCodes& codes) {
  uint32_t mainFreq[kMainSymbols], lengthFreq[kLengthSymbols];
  Count(tokens, count, mainFreq, lengthFreq);
  BuildCodeLengths(mainFreq, kMainSymbols, kLzTableBits, codes.mainLengths);
  BuildCodeLengths(lengthFreq, kLengthSymbols, kLzTableBits, codes.lengthLengths);
}

size_t BlockBits(const LzToken* tokens, size_t count) {
  uint32_t mainFreq[kMainSymbols], lengthFreq[kLengthSymbols];
  Count(tokens, count, mainFreq, lengthFreq);
  BlockCodes codes;
  BuildCodeLengths(mainFreq, kMainSymbols, kLzTableBits, codes.mainLengths);
  BuildCodeLengths(lengthFreq, kLengthSymbols, kLzTableBits, codes.lengthLengths);
  size_t bits = CodeTableBits(codes.mainLengths, kMainSymbols) +
                CodeTableBits(codes.lengthLengths, kLengthSymbols) + kSymbolCountBits;
  for (int s = 0; s < kMainSymbols; s++) bits += (size_t)mainFreq[s] * codes.mainLengths[s];
  for (int s = 0; s < kLengthSymbols; s++) bits += (size_t)lengthFreq[s] * codes.lengthLengths[s];
  for (size_t i = 0; i < count; i++) bits += tokens[i].extraBits;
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
    if (!t.IsMatch()) continue;
    out.Put(t.extra, t.extraBits);
    out.Put(lengthCodes[t.lengthSymbol], codes.lengthLengths[t.lengthSymbol]);
  }
}

void WriteBlocks(BitWriter& out, const LzToken* tokens, size_t count, bool split) {
  // Equal shares under the size limit rather than full blocks and a stub.
  size_t blocks = (count + kMaxBlockSymbols - 1) / kMaxBlockSymbols;
  size_t done = 0;
  for (size_t b = 0; b < blocks; b++) {
    size_t size = (count - done) / (blocks - b);
    if (split)
      WriteSplit(out, tokens + done, size, BlockBits(tokens + done, size));
    else
      WriteBlock(out, tokens + done, size);
    done += size;
  }
}

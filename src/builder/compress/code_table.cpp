#include "builder/compress/code_table.h"

#include <algorithm>
#include <cassert>

#include "builder/compress/huffman.h"

namespace {

const int kRunMin = kZeroRunMin, kRunMax = kZeroRunMax, kRunExtraBits = kZeroRunBits;

struct WidthToken {
  uint8_t code;  // 0..up-1 a difference, up a zero run
  uint8_t run;   // run length - 4 for a run
};

const int kLowsTried = 2, kUpsTried = 6;

// The last index fits kWidthLastBits: no alphabet sends more symbols.
const int kMaxSymbols = 1 << kWidthLastBits;

// One encoding of the lengths for a given (low, up): its width-code tokens,
// their code lengths and the total cost in bits. Fixed arrays: the block
// splitter prices tables many thousand times per entry.
struct TablePlan {
  int last = 0, low = 0, up = 0;
  int tokenCount = 0;
  WidthToken tokens[kMaxSymbols];
  uint8_t codeLengths[16] = {};
  size_t bits = 0;
};

// Splits each run of zero differences into plain zero codes and run codes at
// the least cost. A run that reaches the last symbol may be overshot: the
// decoder stops filling at the last index.
void Tokenize(const uint8_t* diff, size_t n, int up, const double* cost, WidthToken* tokens, int& count) {
  count = 0;
  double best[kMaxSymbols + 1];
  int step[kMaxSymbols + 1];
  for (size_t k = 0; k < n;) {
    if (diff[k] != 0) {
      tokens[count++] = {diff[k], 0};
      k++;
      continue;
    }
    size_t len = 0;
    while (k + len < n && diff[k + len] == 0) len++;
    bool atEnd = k + len == n;
    // best[j]: cost of the zeros j..len-1; step[j]: how many the next token covers.
    best[len] = 0;
    double runCost = cost[up] + kRunExtraBits;
    for (size_t j = len; j-- > 0;) {
      size_t left = len - j;
      best[j] = best[j + 1] + cost[0];
      step[j] = 1;
      for (int r = kRunMin; r <= kRunMax && (size_t)r <= left; r++) {
        if (best[j + r] + runCost < best[j]) best[j] = best[j + r] + runCost, step[j] = r;
      }
      if (atEnd && left < (size_t)kRunMin && runCost < best[j]) best[j] = runCost, step[j] = -(int)left;  // overshooting run
    }
    for (size_t j = 0; j < len;) {
      int s = step[j];
      if (s == 1)
        tokens[count++] = {0, 0};
      else
        tokens[count++] = {(uint8_t)up, (uint8_t)(s > 0 ? s - kRunMin : 0)};
      j += s > 0 ? s : -s;
    }
    k += len;
  }
}

void PlanFor(const uint8_t* lengths, int last, int low, int up, TablePlan& plan) {
  plan.last = last;
  plan.low = low;
  plan.up = up;
  uint8_t diff[kMaxSymbols];
  int previous = 0;
  for (int k = 0; k <= last; k++) {
    int value = lengths[k] ? lengths[k] - low : 0;
    diff[k] = (uint8_t)(k == 0 ? value : (value - previous + up) % up);
    previous = value;
  }
  double cost[16];
  std::fill(cost, cost + 16, 3.0);
  for (int round = 0; round < 2; round++) {
    Tokenize(diff, (size_t)last + 1, up, cost, plan.tokens, plan.tokenCount);
    uint32_t freq[16] = {};
    for (int i = 0; i < plan.tokenCount; i++) freq[plan.tokens[i].code]++;
    BuildCodeLengths(freq, up + 1, kWidthCodeTableBits, plan.codeLengths);
    for (int c = 0; c <= up; c++) cost[c] = plan.codeLengths[c] ? plan.codeLengths[c] : 8;
  }
  size_t bits = kWidthLastBits + kWidthLowBits + kWidthUpBits + kWidthCodeWidthBits * (size_t)(up + 1);
  for (int i = 0; i < plan.tokenCount; i++)
    bits += plan.codeLengths[plan.tokens[i].code] + (plan.tokens[i].code == up ? kRunExtraBits : 0);
  plan.bits = bits;
}

// The cheapest plan, in one of the two slots (the other is scratch).
const TablePlan& BestPlan(const uint8_t* lengths, int alphabet, TablePlan (&slots)[2]) {
  int last = 0, minLen = 99, maxLen = 0;
  for (int k = 0; k < alphabet; k++) {
    if (!lengths[k]) continue;
    last = k;
    minLen = std::min(minLen, (int)lengths[k]);
    maxLen = std::max(maxLen, (int)lengths[k]);
  }
  assert(maxLen > 0);
  const TablePlan* best = nullptr;
  int scratch = 0;
  // The cheapest plans lie near the least offset and modulus: a search of
  // the neighbourhood finds the same ones on small files' tables and
  // programs' alike, in a third of the time.
  for (int low = std::max(0, minLen - kLowsTried); low < minLen && low <= 15; low++) {
    for (int up = maxLen - low + 1; up <= 15 && up <= maxLen - low + kUpsTried; up++) {
      TablePlan& plan = slots[scratch];
      PlanFor(lengths, last, low, up, plan);
      if (!best || plan.bits < best->bits) best = &plan, scratch ^= 1;
    }
  }
  assert(best);
  return *best;
}

}  // namespace

size_t CodeTableBits(const uint8_t* lengths, int alphabet) {
  TablePlan slots[2];
  return BestPlan(lengths, alphabet, slots).bits;
}

void WriteCodeTable(BitWriter& out, const uint8_t* lengths, int alphabet) {
  TablePlan slots[2];
  const TablePlan& plan = BestPlan(lengths, alphabet, slots);
  uint16_t codes[16];
  AssignCodes(plan.codeLengths, plan.up, kWidthCodeTableBits, codes);
  out.Put(plan.last, kWidthLastBits);
  out.Put(plan.low, kWidthLowBits);
  out.Put(plan.up, kWidthUpBits);
  for (int c = 0; c <= plan.up; c++) out.Put(plan.codeLengths[c], kWidthCodeWidthBits);
  for (int i = 0; i < plan.tokenCount; i++) {
    const WidthToken& t = plan.tokens[i];
    out.Put(codes[t.code], plan.codeLengths[t.code]);
    if (t.code == plan.up) out.Put(t.run, kRunExtraBits);
  }
}

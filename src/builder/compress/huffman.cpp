#include "builder/compress/huffman.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "decode/huffman.h"

namespace {

// Depths of a Huffman tree over the used symbols (two-queue construction on
// frequencies sorted ascending).
void TreeDepths(const std::vector<std::pair<uint32_t, int>>& leaves, std::vector<int>& depth) {
  size_t n = leaves.size();
  // Nodes 0..n-1 are leaves, n.. internal; parent[] gives the depth afterwards.
  std::vector<uint64_t> weight(2 * n);
  std::vector<int> parent(2 * n, -1);
  for (size_t i = 0; i < n; i++) weight[i] = leaves[i].first;
  size_t nextLeaf = 0, nextNode = n, made = n;
  auto takeSmallest = [&]() -> size_t {
    if (nextLeaf < n && (nextNode >= made || weight[nextLeaf] <= weight[nextNode])) return nextLeaf++;
    return nextNode++;
  };
  for (size_t k = 0; k + 1 < n; k++) {
    size_t a = takeSmallest(), b = takeSmallest();
    weight[made] = weight[a] + weight[b];
    parent[a] = parent[b] = (int)made;
    made++;
  }
  std::vector<int> nodeDepth(made, 0);
  for (size_t i = made - 1; i-- > 0;) nodeDepth[i] = nodeDepth[parent[i]] + 1;
  depth.assign(n, 0);
  for (size_t i = 0; i < n; i++) depth[i] = nodeDepth[i];
}

}  // namespace

void BuildCodeLengths(const uint32_t* freq, int count, int maxLength, uint8_t* lengths) {
  std::vector<std::pair<uint32_t, int>> leaves;
  for (int s = 0; s < count; s++) {
    lengths[s] = 0;
    if (freq[s]) leaves.push_back({freq[s], s});
  }
  // Two codes at least: pad with the lowest unused symbols.
  for (int s = 0; s < count && leaves.size() < 2; s++)
    if (!freq[s]) leaves.push_back({0, s});
  std::stable_sort(leaves.begin(), leaves.end());

  std::vector<int> depth;
  TreeDepths(leaves, depth);

  // Lengths per depth, with everything deeper than the limit pulled up to it;
  // then the code space is repaired by lengthening the deepest short codes.
  std::vector<int> perLength(std::max(maxLength, 1) + 1, 0);
  for (int d : depth) perLength[std::min(d, maxLength)]++;
  uint64_t kraft = 0;
  for (int len = 1; len <= maxLength; len++) kraft += (uint64_t)perLength[len] << (maxLength - len);
  while (kraft > (1ull << maxLength)) {
    perLength[maxLength]--;
    int len = maxLength - 1;
    while (perLength[len] == 0) len--;
    perLength[len]--;
    perLength[len + 1] += 2;
    kraft--;
  }
  // The most frequent symbols (end of the ascending list) take the shortest codes.
  size_t next = leaves.size();
  for (int len = 1; len <= maxLength; len++)
    for (int k = 0; k < perLength[len]; k++) lengths[leaves[--next].second] = (uint8_t)len;
  assert(next == 0);
}

void AssignCodes(const uint8_t* lengths, int lastIndex, int tableWidth, uint16_t* codes) {
  std::vector<uint16_t> keys(lastIndex + 2, 0), symbols(lastIndex + 2, 0);
  for (int k = 0; k <= lastIndex; k++) {
    keys[k] = lengths[k];
    symbols[k] = (uint16_t)k;
    codes[k] = 0;
  }
  // Among equal lengths the decoder's own sort decides the codes.
  if (lastIndex > 0) SortWidths(keys.data(), symbols.data(), 0, lastIndex);
  int used = 0;
  while (used <= lastIndex && keys[used] != 0) used++;
  uint32_t pos = 0;
  for (int i = used - 1; i >= 0; i--) {
    int len = keys[i];
    codes[symbols[i]] = (uint16_t)(pos >> (tableWidth - len));
    pos += 1u << (tableWidth - len);
  }
  assert(pos <= (1u << tableWidth));
}

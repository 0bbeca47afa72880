/*
 * Finds the known name closest to a mistyped word by a case-insensitive edit distance that counts
 * a swap of neighbouring letters as one edit, and accepts it only within a limit set by the word's
 * length.
 */
#include "builder/util/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace {

// Edits (insert, delete, replace, swap two neighbours) from a to b, letter case ignored.
size_t EditDistance(const std::string& a, const std::string& b) {
  auto same = [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); };
  // d[i][j] holds the edits needed from the first i letters of a to the first j letters of b.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); i++) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); j++) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); i++)
    for (size_t j = 1; j <= b.size(); j++) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      // A swap of two neighbouring letters costs 1, so "ab" to "ba" is 1 edit rather than 2.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearestName(const std::string& word, const std::vector<std::string>& names) {
  // For example, 5 letters allow 1 edit and 9 letters allow 3; words of up to 5 letters always
  // allow 1.
  const size_t allowed = std::max<size_t>(1, word.size() / 3);
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& name : names) {
    size_t distance = EditDistance(word, name);
    // The comparison is strictly less than, so on a tie the earlier name wins. Because
    // bestDistance starts one past the limit, a name beyond the limit is never chosen.
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& names) {
  std::string nearest = NearestName(word, names);
  // The trailing space lets callers put the suggestion directly before further text.
  return nearest.empty() ? "" : "did you mean `" + nearest + "`? ";
}

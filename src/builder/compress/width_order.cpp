#include "builder/compress/width_order.h"

#include <utility>

void SortWidthsInOrder(uint16_t* K, uint16_t* S, int l, int r) {
  uint16_t pivot = K[r];
  int i = l, j = r;
  do {
    while (K[i] > pivot) i++;
    while (K[j] < pivot) j--;
    if (i <= j) {
      std::swap(K[i], K[j]);
      std::swap(S[i], S[j]);
      i++;
      j--;
    }
  } while (i < j);
  if (l < j) {
    if (l < j - 1) {
      SortWidthsInOrder(K, S, l, j);
    } else if (K[l] < K[j]) {
      std::swap(K[l], K[j]);
      std::swap(S[l], S[j]);
    }
  }
  if (i < r) {
    if (i < r - 1) {
      SortWidthsInOrder(K, S, i, r);
    } else if (K[i] < K[r]) {
      std::swap(K[i], K[r]);
      std::swap(S[i], S[r]);
    }
  }
}

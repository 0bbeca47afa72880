/*
 * Keeps the set in an open-addressing table. slots_ holds indexes into names_ and hashes_ holds
 * each slot's hash, and a probe walks on from hash & (capacity - 1) to the next free slot. Add
 * grows the table before it is half full, so a free slot always ends a probe.
 */
#include "extract/name_set.h"

#include <stdlib.h>

#include "common/crc32.h"
#include "common/text_case.h"

namespace {

u32 HashOf(const Text& upper) {
  u32 reg = 0xFFFFFFFF;
  UpdateCrc(upper.c_str(), upper.Length(), reg);
  return reg;
}

}  // namespace

TNameSet::~TNameSet() {
  free(slots_);
  free(hashes_);
}

bool TNameSet::Grow() {
  // The table starts at 64 slots and then doubles; past 1 << 26 Grow refuses.
  i32 capacity = capacity_ ? capacity_ * 2 : 64;
  if (capacity > (1 << 26)) return false;
  i32* slots = (i32*)malloc(sizeof(i32) * (size_t)capacity);
  u32* hashes = (u32*)malloc(sizeof(u32) * (size_t)capacity);
  if (!slots || !hashes) {
    free(slots);
    free(hashes);
    return false;
  }
  for (i32 i = 0; i < capacity; i++) slots[i] = -1;
  for (i32 i = 0; i < capacity_; i++) {
    if (slots_[i] < 0) continue;
    // The stored hashes place the old entries again without hashing their names.
    i32 at = (i32)(hashes_[i] & (u32)(capacity - 1));
    while (slots[at] >= 0) at = (at + 1) & (capacity - 1);
    slots[at] = slots_[i];
    hashes[at] = hashes_[i];
  }
  free(slots_);
  free(hashes_);
  slots_ = slots;
  hashes_ = hashes;
  capacity_ = capacity;
  return true;
}

bool TNameSet::Add(const Text& path) {
  if (names_.Count() * 2 >= capacity_ && !Grow()) return true;
  Text upper = AnsiUpper(path);
  u32 hash = HashOf(upper);
  i32 at = (i32)(hash & (u32)(capacity_ - 1));
  for (; slots_[at] >= 0; at = (at + 1) & (capacity_ - 1))
    if (hashes_[at] == hash && names_[slots_[at]] == upper) return false;
  i32 before = names_.Count();
  names_.Add(upper);
  // A names_ that did not grow kept nothing, so the slot stays free and no repeat is reported.
  if (names_.Count() == before) return true;
  slots_[at] = before;
  hashes_[at] = hash;
  return true;
}

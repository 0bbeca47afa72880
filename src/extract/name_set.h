// The paths a run has already given a file, letter case ignored, so that a
// second entry of the same name is reported instead of written over the
// first. A hash of each upper-cased path finds a repeat without comparing
// every earlier path.
#pragma once
#include "common/text.h"
#include "common/text_list.h"
#include "common/types.h"

class TNameSet {
 public:
  TNameSet() {}
  ~TNameSet();
  TNameSet(const TNameSet&) = delete;
  TNameSet& operator=(const TNameSet&) = delete;

  // Adds the path; false when it was there already. When memory runs out
  // the path is not kept and true is returned (no repeat is invented).
  bool Add(const Text& path);

 private:
  bool Grow();
  TextList names_;  // upper-cased, in the order added
  i32* slots_ = nullptr;  // index into names_, or -1
  u32* hashes_ = nullptr;  // per slot
  i32 capacity_ = 0;       // a power of two
};

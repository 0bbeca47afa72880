// An ordered list of records for the uninstaller's portable code, in the
// manner of TextList: malloc'd storage, no exceptions; when memory runs out an
// Add is dropped and the caller finds fewer items.
#pragma once
#include <new>
#include <stdlib.h>

#include "common/types.h"

template <class T>
class ItemList {
 public:
  ItemList() {}
  ~ItemList() {
    Clear();
    free(items_);
  }
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  i32 Count() const { return count_; }
  const T& operator[](i32 i) const { return items_[i]; }
  T& operator[](i32 i) { return items_[i]; }

  bool Add(const T& item) {
    if (count_ == capacity_ && !Grow()) return false;
    new (&items_[count_]) T(item);
    count_++;
    return true;
  }
  void Clear() {
    for (i32 i = 0; i < count_; i++) items_[i].~T();
    count_ = 0;
  }
 private:
  bool Grow() {
    if (capacity_ > 0x3FFFFFF) return false;
    i32 grown = capacity_ < 8 ? 8 : capacity_ * 2;
    T* fresh = (T*)malloc(sizeof(T) * (size_t)grown);
    if (!fresh) return false;
    for (i32 i = 0; i < count_; i++) {
      new (&fresh[i]) T(static_cast<T&&>(items_[i]));
      items_[i].~T();
    }
    free(items_);
    items_ = fresh;
    capacity_ = grown;
    return true;
  }
  T* items_ = nullptr;
  i32 count_ = 0;
  i32 capacity_ = 0;
};

// An ordered list of texts (the stub's string list): lines of a settings text,
// the environment snapshot. Like Text it never throws; when memory runs out an
// Add is dropped.
#pragma once
#include "common/text.h"

class TextList {
 public:
  constexpr TextList() {}
  ~TextList();
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;

  i32 Count() const { return count_; }
  const Text& operator[](i32 i) const { return items_[i]; }
  void Add(const Text& item);
  void Add(const char* text, i32 length);
  void Set(i32 i, const Text& item) { items_[i] = item; }
  void Clear();
  // Removes item i; the items after it move up one place.
  void RemoveAt(i32 i);
  // Replaces the contents by the lines of the text. A line ends at CR LF, CR or
  // LF; a break at the very end adds no empty line, empty lines inside remain.
  void SetLines(const char* text, i32 length);

 private:
  bool Grow();
  Text* items_ = nullptr;
  i32 count_ = 0;
  i32 capacity_ = 0;
};

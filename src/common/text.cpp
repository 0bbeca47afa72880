#include "common/text.h"

#include <stdlib.h>
#include <string.h>

const Text kNoArgument;

Text::Text(const char* s) { Append(s); }
Text::Text(const char* s, i32 length) { Append(s, length); }
Text::Text(const Text& other) { Append(other.data_, other.length_); }
Text::Text(Text&& other) noexcept : data_(other.data_), length_(other.length_) {
  other.data_ = nullptr;
  other.length_ = 0;
}
Text::~Text() { free(data_); }

// Out of line on purpose: expanded at its 200-odd calls in the stub, the test
// for an empty text costs 9 bytes and a relocation each (1 KB of the stub).
__attribute__((noinline)) const char* Text::c_str() const { return data_ ? data_ : ""; }

Text& Text::operator=(const Text& other) {
  if (this != &other) {
    length_ = 0;
    Append(other.data_, other.length_);
  }
  return *this;
}

Text& Text::operator=(Text&& other) noexcept {
  if (this != &other) {
    free(data_);
    data_ = other.data_;
    length_ = other.length_;
    other.data_ = nullptr;
    other.length_ = 0;
  }
  return *this;
}

// Through a copy: s may lie inside this text.
Text& Text::operator=(const char* s) { return *this = Text(s); }

void Text::Clear() {
  length_ = 0;
  if (data_) data_[0] = 0;
}

namespace {

// The allocation that holds n characters and the terminator: the next power
// of two above n, at least 16; 0 when n is too long. Every text's allocation
// is at least what its present length needs, so the size is never stored.
i32 AllocationFor(i32 n) {
  i32 size = 16;
  while (size <= n) {
    if (size > 0x3FFFFFFF) return 0;
    size *= 2;
  }
  return size;
}

}  // namespace

bool Text::Reserve(i32 length) {
  const i32 size = AllocationFor(length);
  if (size == 0) return false;
  if (data_ && size == AllocationFor(length_)) return true;
  char* p = (char*)realloc(data_, (size_t)size);
  if (!p) return false;
  data_ = p;
  return true;
}

bool Text::Resize(i32 length) {
  if (length < 0) length = 0;
  if (length > length_) {
    if (!Reserve(length)) return false;
    memset(data_ + length_, 0, (size_t)(length - length_));
  }
  length_ = length;
  if (data_) data_[length_] = 0;
  return true;
}

Text& Text::Append(const char* s, i32 n) {
  if (!s || n <= 0) return *this;
  if (data_ && s >= data_ && s <= data_ + length_) return Append(Text(s, n));
  if (!Reserve(length_ + n)) return *this;
  memcpy(data_ + length_, s, (size_t)n);
  length_ += n;
  data_[length_] = 0;
  return *this;
}

Text& Text::Append(const char* s) { return s ? Append(s, (i32)strlen(s)) : *this; }

Text Text::Mid(i32 start, i32 count) const {
  if (start < 0) {
    count += start;
    start = 0;
  }
  if (start >= length_ || count <= 0) return Text();
  if (count > length_ - start) count = length_ - start;
  return Text(data_ + start, count);
}

void Text::Erase(i32 start, i32 count) {
  if (start < 0 || start >= length_ || count <= 0) return;
  if (count > length_ - start) count = length_ - start;
  memmove(data_ + start, data_ + start + count, (size_t)(length_ - start - count));
  length_ -= count;
  data_[length_] = 0;
}

i32 Text::Find(char c, i32 from) const {
  for (i32 i = from < 0 ? 0 : from; i < length_; i++)
    if (data_[i] == c) return i;
  return -1;
}

i32 Text::FindLast(char c) const {
  for (i32 i = length_ - 1; i >= 0; i--)
    if (data_[i] == c) return i;
  return -1;
}

i32 Text::Find(const char* s, i32 from) const {
  i32 n = (i32)strlen(s);
  if (from < 0) from = 0;
  for (i32 i = from; i + n <= length_; i++)
    if (memcmp(data_ + i, s, (size_t)n) == 0) return i;
  return -1;
}

bool Text::operator==(const Text& other) const {
  return length_ == other.length_ && (length_ == 0 || memcmp(data_, other.data_, (size_t)length_) == 0);
}

bool Text::operator==(const char* s) const {
  i32 n = s ? (i32)strlen(s) : 0;
  return length_ == n && (n == 0 || memcmp(data_, s, (size_t)n) == 0);
}

Text operator+(const Text& a, const Text& b) { return Text(a).Append(b); }
Text operator+(const Text& a, const char* b) { return Text(a).Append(b); }
Text operator+(const char* a, const Text& b) { return Text(a).Append(b); }

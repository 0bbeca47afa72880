// Owning 8-bit text in the system code page. It never throws: when memory
// runs out an operation leaves the text as it was (or empty), which is what the
// stub's helpers do with a failed lookup anyway. Positions are 0-based.
#pragma once
#include "common/types.h"

class Text {
 public:
  constexpr Text() {}
  Text(const char* s);  // NOLINT(google-explicit-constructor): texts come from literals everywhere
  Text(const char* s, i32 length);
  Text(const Text& other);
  Text(Text&& other) noexcept;
  ~Text();
  Text& operator=(const Text& other);
  Text& operator=(Text&& other) noexcept;
  Text& operator=(const char* s);

  const char* c_str() const;
  char* Data() { return data_; }  // null while empty
  i32 Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  char operator[](i32 i) const { return data_[i]; }
  char Last() const { return length_ ? data_[length_ - 1] : 0; }

  void Clear();
  bool Resize(i32 length);  // new bytes are zero
  Text& Append(const char* s, i32 n);
  Text& Append(const char* s);
  Text& Append(const Text& t) { return Append(t.data_, t.length_); }
  Text& Append(char c) { return Append(&c, 1); }
  Text& operator+=(const Text& t) { return Append(t); }
  Text& operator+=(const char* s) { return Append(s); }
  Text& operator+=(char c) { return Append(c); }

  Text Mid(i32 start, i32 count) const;  // clipped to the text
  Text From(i32 start) const { return Mid(start, length_ - start); }
  Text Left(i32 count) const { return Mid(0, count); }
  void Erase(i32 start, i32 count);

  i32 Find(char c, i32 from = 0) const;  // -1 when absent
  i32 FindLast(char c) const;
  i32 Find(const char* s, i32 from = 0) const;
  bool Contains(char c) const { return Find(c) >= 0; }

  bool operator==(const Text& other) const;
  bool operator!=(const Text& other) const { return !(*this == other); }
  bool operator==(const char* s) const;
  bool operator!=(const char* s) const { return !(*this == s); }

 private:
  // Room for length characters and the terminator; called only to grow.
  bool Reserve(i32 length);
  char* data_ = nullptr;
  i32 length_ = 0;
};

// An empty text: the argument of the string-table texts shown without one
// (a single object instead of an empty temporary at every call).
extern const Text kNoArgument;

Text operator+(const Text& a, const Text& b);
Text operator+(const Text& a, const char* b);
Text operator+(const char* a, const Text& b);

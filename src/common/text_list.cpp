/*
 * A growable array of Text kept in raw malloc'd memory, where each element is built by placement
 * new and destroyed explicitly. Add constructs elements, Clear and RemoveAt destroy them, and Grow
 * moves the live items to a larger block.
 */
#include "common/text_list.h"

#include <new>
#include <stdlib.h>

TextList::~TextList() {
  // Clear runs the live items' destructors first; free only returns the memory.
  Clear();
  free(items_);
}

void TextList::Clear() {
  for (i32 i = 0; i < count_; i++) items_[i].~Text();
  count_ = 0;
}

void TextList::RemoveAt(i32 i) {
  for (i32 k = i; k + 1 < count_; k++) items_[k] = items_[k + 1];
  // After the shift the last slot repeats the item before it, so it is destroyed and the count
  // drops.
  items_[--count_].~Text();
}

bool TextList::Grow() {
  if (capacity_ > 0x3FFFFFF) return false;
  // Capacity goes 0, 8, 16, 32 and so on by doubling; past the limit above Grow fails and Add
  // drops the item.
  i32 grown = capacity_ < 8 ? 8 : capacity_ * 2;
  Text* fresh = (Text*)malloc(sizeof(Text) * (size_t)grown);
  if (!fresh) return false;
  for (i32 i = 0; i < count_; i++) {
    // Each item is move-constructed into the new block and its old copy destroyed, since malloc'd
    // memory holds no objects yet.
    new (&fresh[i]) Text(static_cast<Text&&>(items_[i]));
    items_[i].~Text();
  }
  free(items_);
  items_ = fresh;
  capacity_ = grown;
  return true;
}

void TextList::Add(const Text& item) { Add(item.c_str(), item.Length()); }

void TextList::Add(const char* text, i32 length) {
  if (count_ == capacity_ && !Grow()) return;
  new (&items_[count_]) Text(text, length);
  count_++;
}

void TextList::SetLines(const char* text, i32 length) {
  Clear();
  i32 start = 0;
  for (i32 i = 0; i < length; i++) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    Add(text + start, i - start);
    // For "a\r\nb\n", the CR at 1 adds "a" and skips the LF, the LF at 4 adds "b", and start
    // reaches 5, so no empty line follows.
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') i++;
    start = i + 1;
  }
  if (start < length) Add(text + start, length - start);
}

/*
 * Copies packed bytes out of a memory block, advancing through it until nothing is left.
 */
#include "decode/packed_source.h"

#include <string.h>

i32 MemorySource::ReadPacked(u8* buffer, i32 count) {
  if (count <= 0) return 0;
  size_t n = (size_t)count < left_ ? (size_t)count : left_;
  if (n == 0) return 0;
  memcpy(buffer, data_, n);
  data_ += n;
  left_ -= n;
  return (i32)n;
}

// Writes the packed bit stream: bits fill 32-bit words from bit 31 downward,
// and each full word is stored little-endian, which is the order in which the
// decoder's 32-bit window consumes them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class BitWriter {
 public:
  // Appends the low `count` bits of `value`, most significant first (count
  // 0..64; above 32 the first count - 32 bits are zeros: a delta block's mode
  // change is 33 bits long).
  void Put(uint32_t value, int count) {
    if (count == 0) return;
    if (count > 32) {
      Put(0, count - 32);
      count = 32;
    }
    if (count < 32) value &= (1u << count) - 1;
    if (count <= free_) {
      free_ -= count;
      word_ |= (uint64_t)value << free_;
      if (free_ == 0) FlushWord();
      return;
    }
    int rest = count - free_;
    word_ |= value >> rest;
    free_ = 0;
    FlushWord();
    free_ = 32 - rest;
    word_ = (uint64_t)(value & ((1u << rest) - 1)) << free_;
  }

  size_t BitCount() const { return bytes_.size() * 8 + (32 - free_); }

  // Completes the last word with zero bits: a word's first bits sit in its
  // last byte, so a shortened final word would lose them.
  void Finish() {
    if (free_ < 32) FlushWord();
  }

  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  void FlushWord() {
    uint32_t w = (uint32_t)word_;
    size_t at = bytes_.size();
    bytes_.resize(at + 4);
    for (int k = 0; k < 4; k++) bytes_[at + k] = (uint8_t)(w >> (8 * k));
    word_ = 0;
    free_ = 32;
  }

  std::vector<uint8_t> bytes_;
  uint64_t word_ = 0;
  int free_ = 32;  // bits still empty in word_
};

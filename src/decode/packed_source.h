// Where an entry's packed bytes come from. The decoder asks for more only
// when its window runs dry, between symbols, never from inside the symbol
// loop; whatever the caller does to deliver them (reading the archive,
// deciphering, changing to the next volume) happens in this call.
#pragma once
#include "common/types.h"

class PackedSource {
 public:
  // Delivers up to count packed bytes of the entry into buffer, which has
  // room for count + 7 (encrypted data is read in whole 8-byte blocks).
  // Returns the bytes delivered, at most count; 0 once the entry's packed
  // data is used up.
  virtual i32 ReadPacked(u8* buffer, i32 count) = 0;

 protected:
  ~PackedSource() {}
};

// Packed bytes already in memory (tests, fuzzing, the builder's own checks).
class MemorySource : public PackedSource {
 public:
  MemorySource(const u8* data, size_t size) : data_(data), left_(size) {}
  i32 ReadPacked(u8* buffer, i32 count) override;

 private:
  const u8* data_;
  size_t left_;
};

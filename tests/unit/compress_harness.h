// Round trips through the stub's own decoder, in memory: the packed bytes are
// the entry's source and the entry is decoded chunk by chunk as the
// extraction does it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "builder/compress/compress.h"
#include "decode/decoder.h"

namespace compress_test {

// Decodes consecutive entries of one run, as a solid archive does.
class DecoderRun {
 public:
  explicit DecoderRun(int dictExponent) : decoder_(new TDecoder()) { BeginDecoding(*decoder_, dictExponent); }
  ~DecoderRun() { EndDecoding(*decoder_); }

  // Decodes one entry of `size` bytes from `packed`; false on a decoder error.
  bool Decode(const std::vector<uint8_t>& packed, size_t size, std::vector<uint8_t>& out) {
    MemorySource source(packed.data(), packed.size());
    StartFile(*decoder_, kMethodLz, size, &source);
    out.clear();
    static uint8_t chunk[kChunkSize];
    for (;;) {
      i32 n = DecodeChunk(*decoder_, chunk, kChunkSize);
      if (n <= 0) break;
      out.insert(out.end(), chunk, chunk + n);
      if (out.size() > size) break;
    }
    return decoder_->Error == 0;
  }

  u32 Crc() const { return decoder_->FileCrcReg; }

 private:
  std::unique_ptr<TDecoder> decoder_;
};

}  // namespace compress_test

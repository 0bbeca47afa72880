// The decoder: an engine its caller owns. Begin a run (allocate the
// dictionary), start an entry with its packed-data source, take its unpacked
// bytes chunk by chunk until none come, end the run. Everything it keeps is
// in TDecoder; it calls nothing but its source.
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"
#include "decode/block_modes.h"
#include "decode/dictionary.h"
#include "decode/format.h"
#include "decode/lz_decoder.h"
#include "decode/packed_source.h"

struct TDecoder {
  // The run.
  i32 DictExponent;  // n of the dictionary size 2^(10+n)
  TDictionary Dict;  // also receives stored output
  u8 FreshDictionary;
  u64 RunDone;  // unpacked bytes delivered in this run
  u16 Error;    // kErrNoMemory or kErrUnknownMethod (format.h), 0 = none

  // The entry.
  u8 Method;
  i64 RemainingSize;  // unpacked bytes not yet delivered
  u32 FileCrcReg;     // CRC register over the delivered bytes, compared with FileCrc
  u64 FileDone;       // unpacked bytes of the entry delivered so far
  PackedSource* Source;

  // What the methods read and keep: the bit input every compressed method
  // reads, the LZ77 state methods 1 and 2 carry from step to step, method
  // 2's modes.
  TBitInput Bits;
  TLzState Lz;
  TBlockModes Modes;
};

// The chunk size the extraction uses; LZ77 steps keep 259 bytes of it spare.
const i32 kChunkSize = 16384;

// Allocates a zeroed dictionary of 2^(10 + dictExponent) bytes; Error = 1
// when that fails or the exponent is outside 0..15.
void BeginDecoding(TDecoder& d, i32 dictExponent);
// The next entry: its method, unpacked size and where its packed bytes come
// from. The dictionary runs on from the previous entry of the run.
void StartFile(TDecoder& d, u8 method, u64 origSize, PackedSource* source);
// Next unpacked bytes of the entry into buffer; 0 = the entry is complete (or
// Error is set). FileCrcReg, FileDone and RunDone follow the bytes delivered.
// With `bytes`, LZ77 output that lies in one piece in the dictionary is left
// there and *bytes points at it (valid until the next call); otherwise
// *bytes = buffer.
i32 DecodeChunk(TDecoder& d, u8* buffer, i32 size, const u8** bytes = nullptr);
void EndDecoding(TDecoder& d);

/*
 * Decodes archive entries with one file-wide decoder and a 16 KiB output buffer. BeginRunDecoding
 * prepares the decoder for the run's dictionary size. Each entry is then either extracted to a
 * file or skipped by decoding it without writing, and EndRunDecoding closes the decoder. Errors
 * from the decoder and from writing end up in the reader's ErrorCode.
 */
#include "extract/entry_decode.h"

#include "decode/decoder.h"
#include "decode/format.h"
#include "extract/archive_source.h"

namespace {

TDecoder Decoder;
const i32 kOutputBufferSize = 16384;
u8 OutputBuffer[kOutputBufferSize];

// The decoder keeps its own error; the run goes by ErrorCode.
void TakeDecoderError(TArchiveReader& reader) {
  if (Decoder.Error != 0 && reader.ErrorCode == 0) reader.ErrorCode = Decoder.Error;
}

void Update(TProgress* progress) {
  if (progress) UpdateProgress(*progress, Decoder);
}

// Decodes the current entry chunk by chunk, writing it when given a file.
TDecodedEntry DecodeEntry(TArchiveReader& reader, FileHandle file, TProgress* progress) {
  ArchiveSource source(reader);
  ResetCipher(reader);
  StartFile(Decoder, reader.Header.Method(), reader.Header.OrigSize(), &source);
  Update(progress);
  TDecodedEntry decoded = {0, 0};
  for (;;) {
    const u8* bytes;
    i32 n = DecodeChunk(Decoder, OutputBuffer, kOutputBufferSize, &bytes);
    TakeDecoderError(reader);
    Update(progress);
    if (file && FileWrite(file, bytes, n) != n) reader.ErrorCode = kErrWrite;
    decoded.BytesWritten += (u64)n;
    // A chunk of zero bytes ends the entry. An error stops it only after the chunk has been
    // counted, so BytesWritten includes a chunk whose write failed.
    if (n == 0 || reader.ErrorCode != 0) break;
  }
  decoded.CrcReg = Decoder.FileCrcReg;
  return decoded;
}

}  // namespace

void BeginRunDecoding(TArchiveReader& reader, i32 dictExponent) {
  BeginDecoding(Decoder, dictExponent);
  reader.ErrorCode = Decoder.Error;
}

void EndRunDecoding() { EndDecoding(Decoder); }

TDecodedEntry ExtractFile(TArchiveReader& reader, FileHandle file, TProgress* progress) {
  return DecodeEntry(reader, file, progress);
}

// A skipped entry is still decoded in full, so its packed data is read through and the progress
// keeps moving.
void SkipFile(TArchiveReader& reader, TProgress* progress) { DecodeEntry(reader, nullptr, progress); }

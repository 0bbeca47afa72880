#include "extract/archive_source.h"
#include "extract/engine_links.h"
#include "extract/extraction.h"
#include "extract/progress.h"

i32 DictExponent;
TDecoder Decoder;
FileHandle OutputHandle;
u8 OutputBuffer[kOutputBufferSize];

namespace {

ArchiveSource EntrySource;

// The decoder keeps its own error; the run goes by ErrorCode.
void TakeDecoderError() {
  if (Decoder.Error != 0 && ErrorCode == 0) ErrorCode = Decoder.Error;
}

// Decodes the current entry chunk by chunk, writing it when asked to; the
// progress bar moves after every chunk.
void DecodeEntry(bool write) {
  ResetCipher();
  StartFile(Decoder, Header.Method(), Header.OrigSize(), &EntrySource);
  UpdateProgress();
  for (;;) {
    const u8* bytes;
    i32 n = DecodeChunk(Decoder, OutputBuffer, kOutputBufferSize, &bytes);
    TakeDecoderError();
    UpdateProgress();
    if (write && FileWrite(OutputHandle, bytes, n) != n) ErrorCode = kErrWrite;
    if (n == 0 || ErrorCode != 0) break;
  }
}

}  // namespace

void BeginRunDecoding() {
  BeginDecoding(Decoder, DictExponent);
  ErrorCode = Decoder.Error;
}

void EndRunDecoding() { EndDecoding(Decoder); }

void ExtractFile() { DecodeEntry(true); }

void SkipFile() { DecodeEntry(false); }

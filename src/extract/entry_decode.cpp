#include "extract/engine_links.h"
#include "extract/extraction.h"

FileHandle OutputHandle;
u8 OutputBuffer[kOutputBufferSize];
u64 BytesWritten;

void ExtractFile() {
  ResetCipher();
  StartFile();
  BytesWritten = 0;
  for (;;) {
    i32 n = DecodeChunk(OutputBuffer, kOutputBufferSize);
    if (FileWrite(OutputHandle, OutputBuffer, n) != n) ErrorCode = kErrWrite;
    BytesWritten += (u64)n;
    if (n == 0 || ErrorCode != 0) break;
  }
}

void SkipFile() {
  ResetCipher();
  StartFile();
  for (;;) {
    i32 n = DecodeChunk(OutputBuffer, kOutputBufferSize);
    if (n == 0 || ErrorCode != 0) break;
  }
}

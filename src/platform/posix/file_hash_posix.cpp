/*
 * Hashes an open file with the portable SHA-256 from its start, then moves back to the caller's
 * position; success also needs that move to land.
 */
#include "common/sha256.h"
#include "platform/file_hash.h"

bool HashOpenFile(FileHandle file, u8* buffer, i32 bufferSize, u8 (&digest)[32]) {
  i64 resume = FileSeek(file, 0, SeekFromCurrent);
  if (resume < 0 || FileSeek(file, 0, SeekFromStart) != 0) return false;
  TSha256 sha;
  Sha256Begin(sha);
  i32 got;
  while ((got = FileRead(file, buffer, bufferSize)) > 0) Sha256Add(sha, buffer, got);
  Sha256End(sha, digest);
  return got == 0 && FileSeek(file, resume, SeekFromStart) == resume;
}

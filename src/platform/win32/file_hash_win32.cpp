/*
 * Computes a SHA-256 digest of an already open file with the CryptoAPI. It reads the file from its
 * start in chunks of the caller's buffer, then puts the file position back where it was. It
 * returns false if the rewind, any CryptoAPI step or the restore fails.
 */
#include <windows.h>
#include <wincrypt.h>

#include "platform/file_hash.h"

namespace {

bool HashFrom(HCRYPTHASH hash, FileHandle file, u8* buffer, i32 bufferSize) {
  i32 got;
  while ((got = FileRead(file, buffer, bufferSize)) > 0)
    if (!CryptHashData(hash, buffer, (DWORD)got, 0)) return false;
  // The loop stops at the first read that returns 0 bytes, and only then does it report success.
  return got == 0;
}

}  // namespace

bool HashOpenFile(FileHandle file, u8* buffer, i32 bufferSize, u8 (&digest)[32]) {
  i64 resume = FileSeek(file, 0, SeekFromCurrent);
  if (resume < 0 || FileSeek(file, 0, SeekFromStart) != 0) return false;
  HCRYPTPROV provider = 0;
  HCRYPTHASH hash = 0;
  DWORD size = 32;
  bool done = CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
              CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash) && HashFrom(hash, file, buffer, bufferSize) &&
              CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0) && size == 32;
  if (hash) CryptDestroyHash(hash);
  if (provider) CryptReleaseContext(provider, 0);
  // The provider and hash are released whatever happened; success also needs the original position
  // restored.
  return done && FileSeek(file, resume, SeekFromStart) == resume;
}

#include "decode/cipher.h"

#include "archive/block_header.h"
#include "archive/error_code.h"

char Password[kPasswordSize];

i32 RoundUpToBlock(i32 n) {
  i32 q = n / 8;
  if (q * 8 < n) q += 1;
  return q * 8;
}

void InitCipher() {}

void ResetCipher() {
  if (Header.Has(FlagEncrypted) && Password[0] == 0) ErrorCode = kErrNoPassword;
}

void DecryptBuffer(u8*, i32) {}

/*
 * Holds the password and the key and chaining state used to decipher entries. SetPassword stores
 * the password, InitCipher derives Key from it, ResetCipher clears the chaining value at each
 * entry's start, and DecryptBuffer then deciphers the entry's packed bytes as they are read.
 * WipeCipher zeroes all of this state.
 */
#include "decode/cipher.h"

#include <string.h>

#include "archive/block_header.h"
#include "archive/error_code.h"
#include "decode/password_hash.h"

char Password[kPasswordSize];

namespace {

CipherTables Key;
u32 ChainLeft, ChainRight;

}  // namespace

void SetPassword(const char* password) {
  // The whole buffer is zeroed before the copy, so the bytes after the new password are NUL and it
  // stays terminated even when cut to 56 characters.
  WipeSecret(Password, sizeof Password);
  size_t n = strlen(password);
  if (n > (size_t)kPasswordSize - 1) n = kPasswordSize - 1;
  memcpy(Password, password, n);
}

void WipeCipher() {
  WipeSecret(Password, sizeof Password);
  WipeSecret(&Key, sizeof Key);
  ChainLeft = ChainRight = 0;
}

void KeyFromPassword(CipherTables& tables, const char* password) {
  LoadInitialTables(tables, true);
  u32 digest[kHashWords];
  HashPassword(password, digest);
  u8 key[4 * kHashWords];
  for (i32 i = 0; i < kHashWords; i++) {
    // Each digest word becomes four bytes, high byte first: 0x01020304 gives 01 02 03 04.
    key[4 * i] = (u8)(digest[i] >> 24);
    key[4 * i + 1] = (u8)(digest[i] >> 16);
    key[4 * i + 2] = (u8)(digest[i] >> 8);
    key[4 * i + 3] = (u8)digest[i];
  }
  ScheduleKey(tables, key, (i32)sizeof key);
  WipeSecret(digest, sizeof digest);
  WipeSecret(key, sizeof key);
}

i32 RoundUpToBlock(i32 n) {
  i32 q = n / 8;
  // 13 gives q = 1, which is raised to 2, so the result is 16; 16 stays 16.
  if (q * 8 < n) q += 1;
  return q * 8;
}

void InitCipher() {
  if (Password[0] == 0) return;
  KeyFromPassword(Key, Password);
}

void ResetCipher() {
  ChainLeft = ChainRight = 0;
  if (Header.Has(FlagEncrypted) && Password[0] == 0) ErrorCode = kErrNoPassword;
}

void DecryptBuffer(u8* buffer, i32 count) {
  if (Password[0] == 0) return;
  for (i32 block = 0; block < count / 8; block++, buffer += 8) {
    // The ciphertext is saved before the buffer is overwritten, because each plain block is the
    // deciphered block xor the previous ciphertext block, and zero for an entry's first block.
    u32 cipherLeft = GetLe32(buffer), cipherRight = GetLe32(buffer + 4);
    u32 left = cipherLeft, right = cipherRight;
    DecryptBlock(Key, left, right);
    PutLe32(buffer, left ^ ChainLeft);
    PutLe32(buffer + 4, right ^ ChainRight);
    // The chaining value lasts across calls, so an entry read in several pieces of whole blocks
    // deciphers the same as if it were read at once.
    ChainLeft = cipherLeft;
    ChainRight = cipherRight;
  }
}

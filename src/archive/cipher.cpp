/*
 * Password decryption state of a reader: SetPassword stores the password, InitCipher turns it into
 * a key schedule, ResetCipher clears the chain per entry, and DecryptBuffer deciphers in place.
 */
#include "archive/cipher.h"

#include <string.h>

#include "archive/archive_reader.h"
#include "decode/password_hash.h"

void SetPassword(TCipher& cipher, const char* password) {
  // Wiping the whole buffer first leaves it zero past the copy, so the password is NUL-terminated
  // without a separate store.
  WipeSecret(cipher.Password, sizeof cipher.Password);
  size_t n = strlen(password);
  if (n > (size_t)kPasswordSize - 1) n = kPasswordSize - 1;
  memcpy(cipher.Password, password, n);
}

void WipeCipher(TCipher& cipher) { WipeSecret(&cipher, sizeof cipher); }

void KeyFromPassword(CipherTables& tables, const char* password) {
  LoadInitialTables(tables, true);
  u32 digest[kHashWords];
  HashPassword(password, digest);
  u8 key[4 * kHashWords];
  // Each digest word is written most significant byte first, so the word 0x01020304 becomes the
  // bytes 01 02 03 04.
  for (i32 i = 0; i < kHashWords; i++) {
    key[4 * i] = (u8)(digest[i] >> 24);
    key[4 * i + 1] = (u8)(digest[i] >> 16);
    key[4 * i + 2] = (u8)(digest[i] >> 8);
    key[4 * i + 3] = (u8)digest[i];
  }
  ScheduleKey(tables, key, (i32)sizeof key);
  WipeSecret(digest, sizeof digest);
  WipeSecret(key, sizeof key);
}

void InitCipher(TCipher& cipher) {
  if (cipher.Password[0] == 0) return;
  KeyFromPassword(cipher.Key, cipher.Password);
}

void ResetCipher(TArchiveReader& reader) {
  reader.Cipher.ChainLeft = reader.Cipher.ChainRight = 0;
  if (reader.Header.Has(FlagEncrypted) && reader.Cipher.Password[0] == 0) reader.ErrorCode = kErrNoPassword;
}

void DecryptBuffer(TCipher& cipher, u8* buffer, i32 count) {
  if (cipher.Password[0] == 0) return;
  for (i32 block = 0; block < count / 8; block++, buffer += 8) {
    u32 cipherLeft = GetLe32(buffer), cipherRight = GetLe32(buffer + 4);
    u32 left = cipherLeft, right = cipherRight;
    DecryptBlock(cipher.Key, left, right);
    // XOR with the previous ciphertext block, zero at an entry's start, undoes the chaining; the
    // raw ciphertext is kept for the next block.
    PutLe32(buffer, left ^ cipher.ChainLeft);
    PutLe32(buffer + 4, right ^ cipher.ChainRight);
    cipher.ChainLeft = cipherLeft;
    cipher.ChainRight = cipherRight;
  }
}

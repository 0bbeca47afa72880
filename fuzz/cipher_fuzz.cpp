// Decryption over arbitrary data: any password up to the installer's limit,
// any buffer, any split into reads. Deciphering in pieces must give what one
// read gives (the chain carries over), and each block must come back through
// the block cipher's two directions.
// Input: password length (mod 25), the password, a piece size (mod 64), the data.
#include <stdlib.h>
#include <string.h>

#include "archive/archive_reader.h"
#include "archive/block_header.h"
#include "archive/cipher.h"

namespace {

u8 Whole[4096], Pieces[4096];
// The cipher lives in a reader: the chain is reset against its header.
TArchiveReader Reader;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 2) return 0;
  size_t length = data[0] % (kMaxPasswordLength + 1);
  if (size < 2 + length) return 0;
  char password[kMaxPasswordLength + 1] = {};
  memcpy(password, data + 1, length);
  size_t piece = data[1 + length] % 64;
  const u8* body = data + 2 + length;
  size_t count = size - 2 - length;
  if (count > sizeof Whole) count = sizeof Whole;
  memcpy(Whole, body, count);
  memcpy(Pieces, body, count);

  Reader = TArchiveReader();
  TCipher& cipher = Reader.Cipher;
  SetPassword(cipher, password);
  InitCipher(cipher);
  ResetCipher(Reader);
  DecryptBuffer(cipher, Whole, (i32)count);
  ResetCipher(Reader);
  size_t step = (piece / 8 + 1) * 8;  // reads are whole blocks but for the last one
  for (size_t at = 0; at < count; at += step)
    DecryptBuffer(cipher, Pieces + at, (i32)(count - at < step ? count - at : step));
  if (memcmp(Whole, Pieces, count) != 0) abort();

  CipherTables tables;
  KeyFromPassword(tables, password);
  for (size_t at = 0; at + 8 <= count; at += 8) {
    u32 left = GetLe32(body + at), right = GetLe32(body + at + 4);
    EncryptBlock(tables, left, right);
    DecryptBlock(tables, left, right);
    if (left != GetLe32(body + at) || right != GetLe32(body + at + 4)) abort();
  }
  WipeCipher(cipher);
  return 0;
}

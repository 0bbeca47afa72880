/*
 * Enciphers entry data in 8-byte blocks with a key derived from the password and wiped when the
 * cipher is destroyed.
 */
#include "builder/archive/entry_cipher.h"

#include "archive/cipher.h"

EntryCipher::EntryCipher(const std::string& password) { KeyFromPassword(key_, password.c_str()); }

EntryCipher::~EntryCipher() { WipeSecret(&key_, sizeof key_); }

void EntryCipher::Encrypt(u8* data, size_t size) {
  for (size_t at = 0; at + 8 <= size; at += 8) {
    // Each plaintext block is XORed with the previous ciphertext block, or with zero after
    // StartEntry; a tail shorter than 8 bytes is left untouched.
    u32 left = GetLe32(data + at) ^ chainLeft_, right = GetLe32(data + at + 4) ^ chainRight_;
    EncryptBlock(key_, left, right);
    PutLe32(data + at, left);
    PutLe32(data + at + 4, right);
    chainLeft_ = left;
    chainRight_ = right;
  }
}

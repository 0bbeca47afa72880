// Encryption of entries' packed data for password-protected packages: the
// same key and table as the stub's decryption, 8-byte blocks chained from a
// zero value at the start of every entry.
#pragma once
#include <string>

#include "common/types.h"
#include "decode/block_cipher.h"

// Packed data of an encrypted entry fills whole blocks.
inline size_t EncryptedSize(size_t size) { return (size + 7) / 8 * 8; }

class EntryCipher {
 public:
  explicit EntryCipher(const std::string& password);
  ~EntryCipher();
  EntryCipher(const EntryCipher&) = delete;
  EntryCipher& operator=(const EntryCipher&) = delete;

  // Every entry starts a fresh chain.
  void StartEntry() { chainLeft_ = chainRight_ = 0; }
  // Enciphers size bytes in place; size is a multiple of 8.
  void Encrypt(u8* data, size_t size);

 private:
  CipherTables key_;
  u32 chainLeft_ = 0, chainRight_ = 0;
};

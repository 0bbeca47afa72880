// Decryption of encrypted entries' packed data: the password, the key made
// from it, and the chaining value that links each 8-byte block to the one
// before it within an entry.
#pragma once
#include "common/types.h"
#include "decode/block_cipher.h"

const i32 kPasswordSize = 57;
// Longest password the installer asks for (and the builder accepts).
const i32 kMaxPasswordLength = 24;

struct TCipher {
  // NUL-terminated, ANSI code page; empty = no password known.
  char Password[kPasswordSize];
  CipherTables Key;
  u32 ChainLeft, ChainRight;
};

struct TArchiveReader;

// Replaces the password (cut to its buffer), wiping the one before.
void SetPassword(TCipher& cipher, const char* password);
// Forgets the password and every piece of key material.
void WipeCipher(TCipher& cipher);

// The archive format's key: the initial table with the format's changes,
// keyed with the password's hash (its five words written big-endian).
void KeyFromPassword(CipherTables& tables, const char* password);

// Loads the key schedule from the password before an encrypted entry;
// nothing when no password is known.
void InitCipher(TCipher& cipher);
// Clears the chaining value at the start of every entry; an encrypted entry
// (the reader's header) with no password known sets ErrorCode 131.
void ResetCipher(TArchiveReader& reader);
// Deciphers the whole 8-byte blocks of count freshly read bytes in place
// (a remainder stays as it is); nothing when no password is known.
void DecryptBuffer(TCipher& cipher, u8* buffer, i32 count);

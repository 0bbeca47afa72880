// Decryption of encrypted entries' packed data: the password, the key made
// from it, and the chaining value that links each 8-byte block to the one
// before it within an entry.
#pragma once
#include "common/types.h"
#include "decode/block_cipher.h"

const i32 kPasswordSize = 57;
// Longest password the installer asks for (and the builder accepts).
const i32 kMaxPasswordLength = 24;
// NUL-terminated, ANSI code page; empty = no password known.
extern char Password[kPasswordSize];

// Replaces Password (cut to its buffer), wiping the one before.
void SetPassword(const char* password);
// Forgets the password and every piece of key material.
void WipeCipher();

// The archive format's key: the initial table with the format's changes,
// keyed with the password's hash (its five words written big-endian).
void KeyFromPassword(CipherTables& tables, const char* password);

// Smallest multiple of 8 not below n (reads of encrypted data are whole blocks).
i32 RoundUpToBlock(i32 n);
// Loads the key schedule from Password before an encrypted entry; nothing
// when no password is known.
void InitCipher();
// Clears the chaining value at the start of every entry; an encrypted entry
// with no password known sets ErrorCode 131.
void ResetCipher();
// Deciphers the whole 8-byte blocks of count freshly read bytes in place
// (a remainder stays as it is); nothing when no password is known.
void DecryptBuffer(u8* buffer, i32 count);

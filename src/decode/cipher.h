// Decryption of encrypted entries' packed data. Only the hooks the bit input
// and the decoder call are here so far; the cipher itself comes later.
#pragma once
#include "common/types.h"

const i32 kPasswordSize = 57;
// NUL-terminated, ANSI code page; empty = no password known.
extern char Password[kPasswordSize];

// Smallest multiple of 8 not below n (reads of encrypted data are whole blocks).
i32 RoundUpToBlock(i32 n);
// Loads the key schedule from Password before an encrypted entry.
void InitCipher();
// Clears the chaining value at the start of every entry; an encrypted entry
// with no password known sets ErrorCode 131.
void ResetCipher();
// Deciphers count freshly read bytes in place.
void DecryptBuffer(u8* buffer, i32 count);

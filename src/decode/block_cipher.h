// The 64-bit Feistel block cipher of the archives: 16 rounds, 18 round keys
// and four key-dependent substitution boxes. Blocks are handled as two
// 32-bit halves; how bytes map to halves is the caller's business.
#pragma once
#include "common/types.h"
#include "decode/cipher_table.h"

struct CipherTables {
  u32 P[kRoundKeys];
  u32 S[4][kSboxWords];
};

// Copies the initial table; withFormatChanges applies the archive format's
// three substitution-box words (kFormatSboxChanges).
void LoadInitialTables(CipherTables& tables, bool withFormatChanges);
// The key schedule: the key bytes, taken cyclically as big-endian words, are
// mixed into the round keys, then the tables are replaced by successive
// encryptions of an all-zero block (521 in all). length 1..72.
void ScheduleKey(CipherTables& tables, const u8* key, i32 length);

void EncryptBlock(const CipherTables& tables, u32& left, u32& right);
void DecryptBlock(const CipherTables& tables, u32& left, u32& right);

// Smallest multiple of the 8-byte block not below n: encrypted data is read
// in whole blocks.
inline i32 RoundUpToBlock(i32 n) { return (n + 7) & ~7; }

// Overwrites memory that held secrets in a way the compiler may not drop.
void WipeSecret(void* memory, size_t size);

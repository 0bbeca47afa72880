/*
 * Implements the Feistel cipher over the P and S tables. The initial tables come from kPiTable,
 * and the key schedule rewrites all of them by encrypting with the tables themselves. Blocks are
 * then enciphered or deciphered one 64-bit pair at a time. ScheduleKey must follow
 * LoadInitialTables and come before any block operation.
 */
#include "decode/block_cipher.h"

#include <string.h>

namespace {

// The round function: the four bytes of x, high byte first, index the four boxes and are combined
// as ((S0 + S1) xor S2) + S3 modulo 2^32.
inline u32 Round(const CipherTables& t, u32 x) {
  return ((t.S[0][x >> 24] + t.S[1][(x >> 16) & 0xFF]) ^ t.S[2][(x >> 8) & 0xFF]) + t.S[3][x & 0xFF];
}

}  // namespace

void LoadInitialTables(CipherTables& tables, bool withFormatChanges) {
  memcpy(tables.P, kPiTable, sizeof tables.P);
  memcpy(tables.S, kPiTable + kRoundKeys, sizeof tables.S);
  if (!withFormatChanges) return;
  for (const SboxChange& change : kFormatSboxChanges) tables.S[0][change.index] = change.value;
}

void ScheduleKey(CipherTables& tables, const u8* key, i32 length) {
  i32 at = 0;
  for (i32 i = 0; i < kRoundKeys; i++) {
    u32 word = 0;
    for (i32 k = 0; k < 4; k++) {
      word = (word << 8) | key[at];
      // The index wraps, so a 20-byte key fills the 18 words with 72 bytes, starting the key over
      // after every 20.
      at = (at + 1) % length;
    }
    tables.P[i] ^= word;
  }
  u32 left = 0, right = 0;
  // left and right carry over from each encryption to the next. The 9 encryptions here and the 512
  // below each use tables that are already partly replaced, so their order cannot change.
  for (i32 i = 0; i < kRoundKeys; i += 2) {
    EncryptBlock(tables, left, right);
    tables.P[i] = left;
    tables.P[i + 1] = right;
  }
  for (i32 box = 0; box < 4; box++) {
    for (i32 j = 0; j < kSboxWords; j += 2) {
      EncryptBlock(tables, left, right);
      tables.S[box][j] = left;
      tables.S[box][j + 1] = right;
    }
  }
}

void EncryptBlock(const CipherTables& tables, u32& left, u32& right) {
  u32 l = left, r = right;
  // Each pass does two rounds, mixing into r and then l in turn instead of swapping the halves.
  for (i32 i = 0; i < 16; i += 2) {
    l ^= tables.P[i];
    r ^= Round(tables, l);
    r ^= tables.P[i + 1];
    l ^= Round(tables, r);
  }
  // Sixteen rounds with the swap after each; the last swap is undone.
  left = r ^ tables.P[17];
  right = l ^ tables.P[16];
}

void DecryptBlock(const CipherTables& tables, u32& left, u32& right) {
  u32 l = left, r = right;
  // The round keys are applied in reverse, from 17 down to 2, with 0 and 1 applied at the end.
  for (i32 i = 17; i > 1; i -= 2) {
    l ^= tables.P[i];
    r ^= Round(tables, l);
    r ^= tables.P[i - 1];
    l ^= Round(tables, r);
  }
  left = r ^ tables.P[0];
  right = l ^ tables.P[1];
}

void WipeSecret(void* memory, size_t size) {
  // Writing through a volatile pointer keeps the stores from being dropped as dead.
  volatile u8* p = (volatile u8*)memory;
  while (size--) *p++ = 0;
}

/*
 * Hashes a password in a single 64-byte block: HashPassword pads it, reads the words
 * little-endian, loads fixed starting words and runs HashCompress once. Both functions wipe their
 * scratch copies of the secret.
 */
#include "decode/password_hash.h"

#include <string.h>

#include "decode/block_cipher.h"

namespace {

inline u32 Rotl(u32 x, i32 n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void HashCompress(u32 state[kHashWords], const u32 words[16]) {
  u32 w[80];
  for (i32 t = 0; t < 16; t++) w[t] = words[t];
  // Message expansion without a rotation: each new word is the XOR of four earlier ones.
  for (i32 t = 16; t < 80; t++) w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];
  u32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (i32 t = 0; t < 80; t++) {
    u32 f, k;
    if (t < 20) {
      f = (b & c) | (~b & d), k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d, k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d, k = 0xCA62C1D6u;
    }
    u32 temp = Rotl(a, 5) + f + e + w[t] + k;
    e = d, d = c, c = Rotl(b, 30), b = a, a = temp;
  }
  state[0] += a, state[1] += b, state[2] += c, state[3] += d, state[4] += e;
  WipeSecret(w, sizeof w);
}

void HashPassword(const char* password, u32 digest[kHashWords]) {
  size_t n = strlen(password);
  // Bytes beyond kMaxHashedPassword are ignored, so passwords that share those first bytes hash
  // alike.
  if (n > (size_t)kMaxHashedPassword) n = kMaxHashedPassword;
  u8 block[kHashBlockSize];
  memset(block, 0, sizeof block);
  memcpy(block, password, n);
  block[n] = 0x80;
  // The bit length goes in bytes 60..63, so a 5-byte password puts 40 there, and bytes 6..59 stay
  // zero.
  PutLe32(block + 60, (u32)(8 * n));
  u32 words[16];
  for (i32 i = 0; i < 16; i++) words[i] = GetLe32(block + 4 * i);
  static const u32 kInitial[kHashWords] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  for (i32 i = 0; i < kHashWords; i++) digest[i] = kInitial[i];
  HashCompress(digest, words);
  WipeSecret(block, sizeof block);
  WipeSecret(words, sizeof words);
}

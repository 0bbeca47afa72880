/*
 * Computes SHA-256 in pieces. Sha256Begin sets the starting state; Sha256Add collects bytes in
 * Block and compresses each full 64-byte block into State; Sha256End pads the last block and
 * writes the digest big-endian. After Sha256End the state is finished, so hashing more data needs
 * a new Sha256Begin.
 */
#include "common/sha256.h"

#include <string.h>

namespace {

const u32 kRounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// This is a right rotation. Callers pass n from 2 to 25, so the shift by 32 - n stays in range.
u32 Rotate(u32 x, int n) { return (x >> n) | (x << (32 - n)); }

void Compress(u32 (&state)[8], const u8* block) {
  u32 w[64];
  // Message words are read big-endian, as SHA-256 defines them.
  for (int i = 0; i < 16; i++)
    w[i] = (u32)block[4 * i] << 24 | (u32)block[4 * i + 1] << 16 | (u32)block[4 * i + 2] << 8 | block[4 * i + 3];
  // Expands the 16 message words into the 64-word schedule, one word per round.
  for (int i = 16; i < 64; i++) {
    u32 s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    u32 s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  u32 a = state[0], b = state[1], c = state[2], d = state[3];
  u32 e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; i++) {
    u32 t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kRounds[i] + w[i];
    u32 t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g, g = f, f = e, e = d + t1;
    d = c, c = b, b = a, a = t1 + t2;
  }
  // Adding the working variables back into the state chains this block onto the blocks before it.
  state[0] += a, state[1] += b, state[2] += c, state[3] += d;
  state[4] += e, state[5] += f, state[6] += g, state[7] += h;
}

}  // namespace

void Sha256Begin(TSha256& sha) {
  static const u32 kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  memcpy(sha.State, kStart, sizeof kStart);
  sha.Length = 0;
  sha.Filled = 0;
}

void Sha256Add(TSha256& sha, const void* data, i32 count) {
  const u8* bytes = (const u8*)data;
  sha.Length += (u64)count;
  while (count > 0) {
    // Takes only what fits in the rest of the block. For example, with 60 bytes filled and a count
    // of 10, it takes 4, compresses, then takes the remaining 6.
    i32 n = 64 - sha.Filled < count ? 64 - sha.Filled : count;
    memcpy(sha.Block + sha.Filled, bytes, (size_t)n);
    sha.Filled += n;
    bytes += n;
    count -= n;
    if (sha.Filled == 64) {
      Compress(sha.State, sha.Block);
      sha.Filled = 0;
    }
  }
}

void Sha256End(TSha256& sha, u8 (&digest)[kSha256Size]) {
  // The bit count is taken before padding, because Sha256Add counts the padding bytes into Length
  // too.
  u64 bits = sha.Length * 8;
  u8 pad[72] = {0x80};
  // The 0x80 byte and zeros fill up to byte 56 of a block, leaving 8 bytes for the bit length.
  // With 56 or more bytes already filled there is no room, so the padding runs into a second
  // block: Filled 60 gives 60 bytes of padding, and 60 + 60 + 8 = 128.
  i32 padding = (sha.Filled < 56 ? 56 : 120) - sha.Filled;
  for (int i = 0; i < 8; i++) pad[padding + i] = (u8)(bits >> (56 - 8 * i));
  Sha256Add(sha, pad, padding + 8);
  for (int i = 0; i < 8; i++)
    for (int b = 0; b < 4; b++) digest[4 * i + b] = (u8)(sha.State[i] >> (24 - 8 * b));
}

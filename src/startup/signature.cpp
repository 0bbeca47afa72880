/*
 * Turns stored bytes into plain ones and back with a running 16-bit key. Each byte is XORed with
 * the key's high byte, and the key then advances from the stored byte.
 */
#include "startup/signature.h"

namespace {

const u16 kMultiplier = 0x6D2B;
const u16 kAddend = 0x3917;

// The signature in the form DescrambleText takes, made once with ScrambleText.
const char kStoredSignature[] = {'\x0B', '\xE6', '\xBB', '\xAC', '\x9B', '\xAA'};

// Both directions feed in the stored byte: ScrambleText passes the byte it writes, DescrambleText
// the byte it reads, so their keys stay equal.
u16 NextKey(u8 stored, u16 key) { return (u16)((u16)(stored + key) * kMultiplier + kAddend); }

}  // namespace

Text DescrambleText(const Text& stored, u16 seed) {
  Text plain(stored);
  u16 key = seed;
  for (i32 i = 0; i < stored.Length(); i++) {
    u8 b = (u8)stored[i];
    plain.Data()[i] = (char)(b ^ (key >> 8));
    key = NextKey(b, key);
  }
  return plain;
}

Text ScrambleText(const Text& plain, u16 seed) {
  Text stored(plain);
  u16 key = seed;
  for (i32 i = 0; i < plain.Length(); i++) {
    u8 b = (u8)(plain[i] ^ (key >> 8));
    stored.Data()[i] = (char)b;
    key = NextKey(b, key);
  }
  return stored;
}

Text DataBlockSignature() {
  return DescrambleText(Text(kStoredSignature, sizeof kStoredSignature), kSignatureSeed);
}

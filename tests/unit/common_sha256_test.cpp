// SHA-256 against the standard's own examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/sha256.h"

// Covers the empty input, one block, a message that needs a second block for its padding and
// length, and a million bytes.
TEST(Sha256, KnownDigests) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Each case hashes in 997-byte pieces, which is not a multiple of the 64-byte block, so most
  // calls end partway through a block.
  for (const Case& c : cases) {
    TSha256 sha;
    Sha256Begin(sha);
    // In uneven pieces, so that blocks are filled across calls.
    for (size_t at = 0; at < c.input.size(); at += 997)
      Sha256Add(sha, c.input.data() + at, (i32)std::min<size_t>(997, c.input.size() - at));
    u8 digest[kSha256Size];
    Sha256End(sha, digest);
    char hex[2 * kSha256Size + 1];
    // Each byte becomes two lowercase hex digits; the size 3 leaves room for the terminator, which
    // the next byte overwrites, and the last one lands in hex[64].
    for (int i = 0; i < kSha256Size; i++) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_STREQ(hex, c.digest) << c.input.substr(0, 10);
  }
}

/*
 * Checks the archive cipher and password hash against fixed answers and against each other: the
 * block cipher on both initial tables, the hash compression and the password block layout,
 * rounding to blocks, and the reader's decryption state. Entries are enciphered with the builder's
 * EntryCipher and deciphered through the TCipher held in a TArchiveReader, so the two sides must
 * agree. Decryption needs SetPassword, then InitCipher, then ResetCipher on the reader before
 * DecryptBuffer. ResetCipher also restarts the chain, and WipeCipher clears the password.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/block_header.h"
#include "archive/cipher.h"
#include "archive/error_code.h"
#include "archive/header_layout.h"
#include "builder/archive/entry_cipher.h"
#include "decode/password_hash.h"

// Every entry starting its own chain, and entries without the flag read as
// they are, are checked where the extraction decodes whole archives
// (extract_password_test.cpp).

namespace {

using Bytes = std::vector<u8>;

// Reads four bytes as one big-endian word, the byte order the known-answer vectors use for each
// half of a block.
u32 Be32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

Bytes Hex(const char* text) {
  Bytes out;
  // Two hex digits make one byte; the loop stops when fewer than two characters remain, so an odd
  // last digit is dropped.
  for (size_t i = 0; text[i] && text[i + 1]; i += 2) out.push_back((u8)std::stoul(std::string(text + i, 2), nullptr, 16));
  return out;
}

// The published known-answer vectors of the cipher design (8-byte keys,
// big-endian blocks), run on the table as published.
TEST(BlockCipher, PublishedTableGivesTheKnownAnswers) {
  struct Case {
    const char *key, *plain, *cipher;
  } cases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  for (const Case& c : cases) {
    // Each case starts from freshly loaded tables, so no case depends on what an earlier key left
    // in them.
    CipherTables tables;
    // false selects the published initial tables; true, used in the next test, selects the
    // format's own.
    LoadInitialTables(tables, false);
    Bytes key = Hex(c.key), plain = Hex(c.plain), cipher = Hex(c.cipher);
    ScheduleKey(tables, key.data(), (i32)key.size());
    u32 left = Be32(plain.data()), right = Be32(plain.data() + 4);
    EncryptBlock(tables, left, right);
    EXPECT_EQ(left, Be32(cipher.data())) << c.key;
    EXPECT_EQ(right, Be32(cipher.data() + 4)) << c.key;
    // Decrypting with the same scheduled tables must give back both plain words.
    DecryptBlock(tables, left, right);
    EXPECT_EQ(left, Be32(plain.data())) << c.key;
    EXPECT_EQ(right, Be32(plain.data() + 4)) << c.key;
  }
}

TEST(BlockCipher, FormatTableDiffersInThreeWordsOfTheFirstBox) {
  CipherTables published, format;
  LoadInitialTables(published, false);
  LoadInitialTables(format, true);
  // The P arrays must match byte for byte; only the four S boxes are compared word by word.
  EXPECT_EQ(0, memcmp(published.P, format.P, sizeof format.P));
  int differing = 0;
  for (int box = 0; box < 4; box++)
    for (int i = 0; i < kSboxWords; i++) differing += published.S[box][i] != format.S[box][i];
  EXPECT_EQ(differing, 3);
  EXPECT_EQ(format.S[0][48], 0x3C6EF372u);
  EXPECT_EQ(format.S[0][51], 0xA54FF53Au);
  EXPECT_EQ(format.S[0][139], 0x510E527Fu);
}

// The compression function is the first SHA's: its published digest of "abc"
// (one big-endian block) comes out.
TEST(PasswordHash, CompressionGivesThePublishedDigestOfAbc) {
  // Only the first word holds message bytes and padding; words[15] is the 24-bit length of the
  // three-byte message.
  u32 words[16] = {0x61626380u};
  words[15] = 24;
  u32 state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  HashCompress(state, words);
  u32 expected[5] = {0x0164B8A9u, 0x14CD2A5Eu, 0x74C4F7FFu, 0x082C4D97u, 0xF1EDF880u};
  for (int i = 0; i < 5; i++) EXPECT_EQ(state[i], expected[i]) << i;
}

// The password's block is read little-endian, with its bit length in bytes 60..63.
TEST(PasswordHash, PasswordBlockIsReadLittleEndian) {
  // This is the big-endian test's first word with its four bytes reversed, so hashing "abc" gives
  // this state only if HashPassword loads its block little-endian.
  u32 words[16] = {0x80636261u};
  words[15] = 24;
  u32 state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  HashCompress(state, words);
  u32 digest[5];
  HashPassword("abc", digest);
  for (int i = 0; i < 5; i++) EXPECT_EQ(digest[i], state[i]) << i;
}

TEST(Cipher, RoundUpToBlock) {
  struct Case {
    i32 n, expected;
  } cases[] = {{0, 0}, {1, 8}, {8, 8}, {13, 16}, {-9, -8}, {16376, 16376}};
  for (const Case& c : cases) EXPECT_EQ(RoundUpToBlock(c.n), c.expected) << c.n;
}

class CipherState : public ::testing::Test {
 protected:
  // Clears the password held by the reader's cipher after every test.
  void TearDown() override { WipeCipher(cipher_); }

  // Plain bytes 0, 1, 2, ... enciphered as one entry.
  Bytes Encrypted(size_t size, const char* password = "secret") {
    plain_.resize(size);
    // The plain bytes are i*7+3, wrapping at 256, so neighbouring blocks differ.
    for (size_t i = 0; i < size; i++) plain_[i] = (u8)(i * 7 + 3);
    Bytes data = plain_;
    // The builder's cipher enciphers here and the reader's cipher deciphers in the tests, so each
    // test checks that the two sides agree.
    EntryCipher cipher(password);
    cipher.Encrypt(data.data(), data.size());
    return data;
  }
  void StartDecrypting(const char* password = "secret") {
    // The password must be set before InitCipher, and ResetCipher on the reader starts the chain
    // for the entry.
    SetPassword(cipher_, password);
    InitCipher(cipher_);
    ResetCipher(reader_);
  }
  Bytes plain_;
  // A fresh reader: no header, no error, no password.
  std::unique_ptr<TArchiveReader> owned_{new TArchiveReader()};
  // reader_ and cipher_ bind in declaration order, so owned_ must stay declared before them.
  TArchiveReader& reader_ = *owned_;
  TCipher& cipher_ = reader_.Cipher;
};

TEST_F(CipherState, OneCallOrManySmallOnesGiveTheSamePlainText) {
  Bytes once = Encrypted(4096), pieces = once;
  StartDecrypting();
  DecryptBuffer(cipher_, once.data(), 4096);
  EXPECT_EQ(once, plain_);
  // Restarts the chain, so the second pass deciphers from the first block again.
  ResetCipher(reader_);
  // 512 calls of 8 bytes cover the same 4096 bytes; the chain must carry over between calls for
  // both results to match.
  for (int i = 0; i < 512; i++) DecryptBuffer(cipher_, pieces.data() + 8 * i, 8);
  EXPECT_EQ(pieces, plain_);
}

TEST_F(CipherState, RemainderOfARead13BytesStaysEnciphered) {
  Bytes data = Encrypted(16), original = data;
  StartDecrypting();
  // 13 bytes hold one whole block; the 5 bytes past it are left enciphered.
  DecryptBuffer(cipher_, data.data(), 13);
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, plain_.begin()));
  EXPECT_TRUE(std::equal(data.begin() + 8, data.end(), original.begin() + 8));
  // The chain took in bytes 0..7 only: the second block follows on.
  DecryptBuffer(cipher_, data.data() + 8, 8);
  EXPECT_EQ(data, plain_);
}

TEST_F(CipherState, WrongPasswordGivesOtherBytesAndNoPasswordNothing) {
  Bytes data = Encrypted(64), original = data;
  // A password that differs only in letter case must not decipher.
  StartDecrypting("Secret");
  DecryptBuffer(cipher_, data.data(), 64);
  EXPECT_NE(data, plain_);

  data = original;
  WipeCipher(cipher_);
  reader_.Header.Bytes[kHeadTypeOffset] = kTypeFile;
  // A file header with the encrypted flag and no password set makes ResetCipher report
  // kErrNoPassword.
  PutLe16(reader_.Header.Bytes + kHeadFlagsOffset, FlagEncrypted);
  ResetCipher(reader_);
  EXPECT_EQ(reader_.ErrorCode, kErrNoPassword);
  InitCipher(cipher_);
  // With no password the buffer must come back unchanged.
  DecryptBuffer(cipher_, data.data(), 64);
  EXPECT_EQ(data, original);
}

TEST_F(CipherState, CountsBelowABlockDecryptNothing) {
  Bytes data = Encrypted(8), original = data;
  StartDecrypting();
  // 0 and 7 are below one block and -8 is negative; none of them may touch the buffer.
  for (i32 count : {0, 7, -8}) {
    DecryptBuffer(cipher_, data.data(), count);
    EXPECT_EQ(data, original) << count;
  }
}

TEST_F(CipherState, ReplacingOrWipingThePasswordLeavesNoTraceOfIt) {
  // The longer password goes in first, so its tail would show past "short" if replacing it did not
  // clear those bytes.
  SetPassword(cipher_, "a-long-password-of-24-ch");
  SetPassword(cipher_, "short");
  EXPECT_STREQ(cipher_.Password, "short");
  for (size_t i = strlen("short"); i < sizeof cipher_.Password; i++) EXPECT_EQ(cipher_.Password[i], 0) << i;
  WipeCipher(cipher_);
  for (char c : cipher_.Password) EXPECT_EQ(c, 0);
}

}  // namespace

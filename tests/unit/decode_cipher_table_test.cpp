#include <gtest/gtest.h>

#include "decode/cipher_table.h"

namespace {

const u32 kStoredTable[kCipherTableWords] = {
#include "pi_table_words.inc"
};

// The computed table must be the stored one word for word: every encrypted
// package depends on it.
TEST(CipherTable, ComputedTableEqualsTheStoredOne) {
  const u32* computed = kPiTable;
  for (i32 i = 0; i < kCipherTableWords; i++) ASSERT_EQ(computed[i], kStoredTable[i]) << "word " << i;
  EXPECT_EQ(static_cast<const u32*>(kPiTable), computed) << "computed once";
}

}  // namespace

#include "common/text.h"

#include <gtest/gtest.h>

TEST(Text, AppendMidFindAndEquality) {
  Text t("abc");
  t += "def";
  t += 'g';
  EXPECT_EQ(t, "abcdefg");
  EXPECT_EQ(t.Length(), 7);
  EXPECT_EQ(t.Mid(2, 3), "cde");
  EXPECT_EQ(t.Mid(5, 100), "fg");
  EXPECT_EQ(t.Mid(-2, 4), "ab");
  EXPECT_EQ(t.Find('d'), 3);
  EXPECT_EQ(t.Find("ef"), 4);
  EXPECT_EQ(t.FindLast('z'), -1);
  t.Erase(1, 2);
  EXPECT_EQ(t, "adefg");
  Text self("xy");
  self.Append(self);  // appending a text to itself must not read freed memory
  EXPECT_EQ(self, "xyxy");
  Text empty;
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_TRUE(empty.Empty());
}

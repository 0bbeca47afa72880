#include "common/text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text_case.h"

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

// The allocation follows the length alone: a text cut short or cleared and then
// grown again, and a text appending a piece of itself as it grows past 16, 32
// and 64 bytes, must keep every byte (the sanitizers check each write).
TEST(Text, GrowsAgainAfterShrinking) {
  Text t;
  std::string expected;
  for (int round = 0; round < 3; round++) {
    for (int i = 0; i < 100; i++) {
      t += (char)('a' + (i + round) % 26);
      expected += (char)('a' + (i + round) % 26);
    }
    EXPECT_EQ(std::string(t.c_str()), expected);
    t.Resize(round == 2 ? 0 : 15 + round);
    expected.resize((size_t)t.Length());
  }
  t.Clear();
  t.Resize(40);
  EXPECT_EQ(t.Length(), 40);
  EXPECT_EQ(t[39], 0);

  Text s("0123456789abcdefghij");
  s.Append(s.c_str() + 5, 10);
  s.Append(s.c_str(), 30);
  EXPECT_EQ(s, "0123456789abcdefghij56789abcde0123456789abcdefghij56789abcde");
}

TEST(TextCase, StartsWithIgnoringCase) {
  const struct {
    const char* text;
    const char* prefix;
    bool starts;
  } cases[] = {
      {"Link 1", "link ", true}, {"LINK", "link ", false}, {"$i42", "$I", true},
      {"HTTP://x", "http:", true}, {"ftp", "ftp:", false}, {"abc", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(StartsWithIgnoringCase(c.text, c.prefix), c.starts) << c.text;
  EXPECT_TRUE(SameTextIgnoringCase("Files", "fILES"));
  EXPECT_FALSE(SameTextIgnoringCase("Files", "File"));
}

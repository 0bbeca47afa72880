#include <gtest/gtest.h>

#include "common/language.h"

namespace {

const i32 kChinese = 0, kEnglish = 1;

TEST(CommonLanguage, AutoFollowsTheUsersUiLanguage) {
  struct Case {
    u16 uiLanguage;
    i32 shown;
  } cases[] = {
      {0x0804, kChinese},  // Chinese (PRC)
      {0x0404, kChinese},  // Chinese (Taiwan): a Chinese primary language too
      {0x0C04, kChinese},  // Chinese (Hong Kong)
      {0x1004, kChinese},  // Chinese (Singapore)
      {0x0409, kEnglish},  // English (United States)
      {0x0809, kEnglish},  // English (United Kingdom)
      {0x0407, kEnglish},  // German: no table of its own
      {0x0411, kEnglish},  // Japanese
      {0x0000, kEnglish},  // the call failed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uiLanguage);
    EXPECT_EQ(PickLanguage(kLanguageAuto, c.uiLanguage), c.shown);
  }
}

TEST(CommonLanguage, APackagesChoiceWinsUnlessThisProgramDoesNotKnowIt) {
  u8 chinese = 0, english = 0;
  ASSERT_TRUE(LanguageFromName("zh-CN", chinese));
  ASSERT_TRUE(LanguageFromName("en", english));
  EXPECT_EQ(PickLanguage(english, 0x0804), kEnglish);
  EXPECT_EQ(PickLanguage(chinese, 0x0409), kChinese);
  // A value from a later builder with more languages: the user's language.
  EXPECT_EQ(PickLanguage(200, 0x0804), kChinese);
  EXPECT_EQ(PickLanguage(200, 0x0409), kEnglish);
}

TEST(CommonLanguage, ProjectFileNamesRoundTrip) {
  for (const char* name : {"auto", "zh-CN", "en"}) {
    u8 stored = 99;
    ASSERT_TRUE(LanguageFromName(name, stored)) << name;
    EXPECT_STREQ(LanguageName(stored), name);
  }
  u8 stored = 7;
  EXPECT_FALSE(LanguageFromName("zh-cn", stored));  // the names are exact
  EXPECT_FALSE(LanguageFromName("de", stored));
  EXPECT_EQ(stored, 7);
  EXPECT_EQ(LanguageName(200), nullptr);
}

}  // namespace

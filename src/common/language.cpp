/*
 * Maps between the byte a package stores, the names a project file uses and the row of kLanguages
 * a run shows. PickLanguage compares the primary-language bits of the user's UI LANGID with each
 * row's, and LanguageFromName and LanguageName convert both ways between names and stored values.
 */
#include "common/language.h"

#include <string.h>

const TLanguage kLanguages[] = {
    {"zh-CN", 0x04, 0x0804},  // Chinese, Simplified Chinese (PRC) resources
    {"en", 0x09, 0x0409},     // English, English (United States) resources
};
const i32 kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

i32 PickLanguage(u8 stored, u16 userUiLanguage) {
  // A stored value s names row s - 1. A value above kLanguageCount, such as 3 with two rows, is
  // treated as automatic.
  if (stored != kLanguageAuto && stored <= kLanguageCount) return stored - 1;
  u8 primary = (u8)(userUiLanguage & 0x3FF);
  for (i32 i = 0; i < kLanguageCount; i++)
    if (kLanguages[i].PrimaryLanguage == primary) return i;
  // A primary language that no row names gets the last row.
  return kLanguageCount - 1;
}

bool LanguageFromName(const char* name, u8& stored) {
  if (strcmp(name, "auto") == 0) {
    stored = kLanguageAuto;
    return true;
  }
  for (i32 i = 0; i < kLanguageCount; i++)
    if (strcmp(name, kLanguages[i].Name) == 0) {
      stored = (u8)(i + 1);
      return true;
    }
  return false;
}

const char* LanguageName(u8 stored) {
  if (stored == kLanguageAuto) return "auto";
  // Values beyond the table give null instead of reading past its end.
  return stored <= kLanguageCount ? kLanguages[stored - 1].Name : nullptr;
}

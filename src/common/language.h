// The languages the programs' own texts come in, and which one a run shows.
// Each language is a row of kLanguages and a set of resources compiled with
// its resource language (dialogs/resources/languages/, uninstall/resources/);
// another language is one more row and one more resource file.
#pragma once
#include "common/types.h"

struct TLanguage {
  const char* Name;     // as the project file names it
  u8 PrimaryLanguage;   // the user interface languages it is shown for (low 10 bits of a LANGID)
  u16 ResourceLanguage; // the LANGID its resources are compiled with
};

// Index 0 is the language the resources fall back on when a text is missing
// from another; the last row is the one for every user language no row names.
extern const TLanguage kLanguages[];
extern const i32 kLanguageCount;

// What a package stores: 0 for the user's language, else 1 + a row of kLanguages.
const u8 kLanguageAuto = 0;

// The row to show: the package's choice, or for 0 (and for a value this
// program does not know) the row of the user's UI language.
i32 PickLanguage(u8 stored, u16 userUiLanguage);

// The stored value for a project file's name ("auto", "zh-CN", "en"); false
// when the name is unknown.
bool LanguageFromName(const char* name, u8& stored);
// The project file's name of a stored value ("auto" for 0, null when unknown).
const char* LanguageName(u8 stored);

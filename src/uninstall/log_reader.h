// Reading the installation's log "!sfxunst.ini" back: what the installation
// created or changed, as the installer wrote it. Nothing is trusted here; the
// removal plan decides what of it may be removed.
#pragma once
#include "common/text.h"
#include "common/text_list.h"
#include "uninstall/item_list.h"

enum FileMark {
  MarkNew,        // "<new>": created by the installation
  MarkExists,     // "<exists>": was there before and stayed untouched
  MarkOverwrite,  // "<overwrite>": was there before and was replaced
  MarkUnknown,    // anything else: treated as not created by the installation
};

struct LoggedFile {
  Text Path;
  FileMark Mark;
};

struct TUninstallEntries {
  bool KnownSectionSeen = false;  // false: the text is no log of this installer
  Text ProductName;               // [Installation] Name
  Text Date;                      // [Installation] Date
  Text Language;                  // [Installation] Language: the package's "auto", "zh-CN", "en"
  Text CodePage;                  // [Installation] CodePage: of the Name (and the package's texts)
  ItemList<LoggedFile> Files;     // [Files], in the order written
  Text GroupFolder;               // [Group] Name
  TextList Links;                 // [Group] Link 1, Link 2, ... in the order written
  TextList Registry;              // [Registry] values, in the order written
  Text UninstallKey;              // [Uninstall] Key
};

// Splits the log text into its entries. Sections and keys ignore letter case.
// A line "[name]" starts a section; "key=value" splits at the first "=",
// except in [Files], whose keys are paths that may hold "=" and whose values
// never do (split at the last "="). Other lines and unknown sections are
// skipped. The writer keeps keys unique, so a repeated key is read twice.
void ReadUninstallEntries(const char* text, i32 length, TUninstallEntries& out);

FileMark FileMarkFromText(const Text& value);

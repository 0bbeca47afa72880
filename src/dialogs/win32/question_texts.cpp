/*
 * Cuts a path down to the file name that the extraction questions show.
 */
#include "dialogs/win32/question_texts.h"

#include "common/path_text.h"

Text FileNamePart(const Text& path) {
  Text name = StripTrailingNuls(path);
  i32 cut = -1;
  for (i32 i = 0; i < name.Length(); i++)
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') cut = i;
  // With no separator, cut stays -1 and the whole name is returned; "a\b:c" gives "c".
  return name.From(cut + 1);
}

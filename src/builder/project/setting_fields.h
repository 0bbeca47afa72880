// The [settings] keys of a project file: one per data-block field a user can
// set, with its type and range. The fields the builder computes (Signature,
// BlockLength, PictureArchive, Version) and the reserved ones are not here.
#pragma once
#include "common/types.h"
#include "startup/settings.h"

enum class FieldKind {
  Flag,    // boolean
  Number,  // signed integer within [min, max]
  Byte,    // u8 within [min, max]
  Bits,    // u32 within [min, max]; TitleFontStyle also takes a list of style names
  Colour,  // integer, "#RRGGBB" or a system colour name
  Text,    // string, list of lines, or { file = "..." }
};

// Which version tail of the data block carries the field.
enum class FieldTail { Base, TailA, TailB };

struct SettingField {
  const char* name;
  FieldKind kind;
  i64 min, max;
  FieldTail tail;
  u8 TSetupRec::*byte;
  i32 TSetupRec::*number;
  u32 TSetupRec::*bits;
  Text TSetupRec::*text;
  const char* hint;  // what the value means, shown with errors
};

extern const SettingField kSettingFields[];
extern const int kSettingFieldCount;

const SettingField* FindSettingField(const char* name);

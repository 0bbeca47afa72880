/*
 * Lists every user-settable data-block field as a SettingField: its key name, kind, accepted
 * range, which tail carries it, one member pointer into TSetupRec that matches the kind, and a
 * hint shown with errors. Each helper sets exactly the pointer its kind needs and leaves the other
 * three null; the project reader relies on that when it writes values. kSettingFieldCount is
 * derived from the array's size, and FindSettingField scans the entries in order.
 */
#include "builder/project/setting_fields.h"

#include <string.h>

namespace {

// The minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int literal
// before the minus is applied.
const i64 kI32Min = -2147483647LL - 1, kI32Max = 2147483647LL;

// Flags accept only 0 and 1 and point at a u8 member. The tail defaults to the base block unless a
// later tail carries the field.
SettingField Flag(const char* name, u8 TSetupRec::*field, const char* hint,
                  FieldTail tail = FieldTail::Base) {
  return {name, FieldKind::Flag, 0, 1, tail, field, nullptr, nullptr, nullptr, hint};
}
// A Byte range narrower than 0..255 makes the reader reject values the u8 could hold.
SettingField Byte(const char* name, u8 TSetupRec::*field, i64 min, i64 max, const char* hint) {
  return {name, FieldKind::Byte, min, max, FieldTail::Base, field, nullptr, nullptr, nullptr, hint};
}
SettingField Number(const char* name, i32 TSetupRec::*field, i64 min, i64 max, const char* hint) {
  return {name, FieldKind::Number, min, max, FieldTail::Base, nullptr, field, nullptr, nullptr, hint};
}
// The stored range spans all of i32, while the reader applies its own range to colours so values
// like 0x8000000F can be written as unsigned.
SettingField Colour(const char* name, i32 TSetupRec::*field, const char* hint) {
  return {name, FieldKind::Colour, kI32Min, kI32Max, FieldTail::Base, nullptr, field, nullptr, nullptr, hint};
}
SettingField Bits(const char* name, u32 TSetupRec::*field, i64 max, const char* hint,
                  FieldTail tail = FieldTail::Base) {
  return {name, FieldKind::Bits, 0, max, tail, nullptr, nullptr, field, nullptr, hint};
}
// Text fields have no numeric range, so min and max stay 0 and are unused.
SettingField TextField(const char* name, Text TSetupRec::*field, const char* hint,
                       FieldTail tail = FieldTail::Base) {
  return {name, FieldKind::Text, 0, 0, tail, nullptr, nullptr, nullptr, field, hint};
}

// Shared hints keep the title and background variants of each effect setting worded alike.
const char* const kEffectHint = "a transition effect number 0..41; 0 draws at once";
const char* const kDelayHint = "milliseconds to pause after each batch of pieces";
const char* const kBatchHint = "number of pieces copied between two pauses, at least 1";
const char* const kCellHint = "cell size in pixels, 1..255";
const char* const kColourHint =
    "an integer COLORREF, \"#RRGGBB\", or a system colour name such as \"btnface\"";

}  // namespace

// Order here fixes the order of the names offered in suggestions. A lookup returns the first entry
// with a name, so each name must appear once; Text entries must keep their names matching the
// special cases the reader tests by name (AgreementText, FolderMap, RegistryEntries, DefaultDir,
// TitleFontStyle, TitleColor).
const SettingField kSettingFields[] = {
    Flag("BitmapTiled", &TSetupRec::BitmapTiled, "true tiles the background picture"),
    Flag("EffectsEnabled", &TSetupRec::EffectsEnabled,
         "true builds the background up with transition effects"),
    Number("TitleEffect", &TSetupRec::TitleEffect, kI32Min, kI32Max, kEffectHint),
    Number("TitleEffectDelay", &TSetupRec::TitleEffectDelay, 0, kI32Max, kDelayHint),
    Number("TitleEffectBatch", &TSetupRec::TitleEffectBatch, kI32Min, kI32Max, kBatchHint),
    Number("TitleEffectCell", &TSetupRec::TitleEffectCell, kI32Min, kI32Max, kCellHint),
    Number("BitmapEffect", &TSetupRec::BitmapEffect, kI32Min, kI32Max, kEffectHint),
    Number("BitmapEffectDelay", &TSetupRec::BitmapEffectDelay, 0, kI32Max, kDelayHint),
    Number("BitmapEffectBatch", &TSetupRec::BitmapEffectBatch, kI32Min, kI32Max, kBatchHint),
    Number("BitmapEffectCell", &TSetupRec::BitmapEffectCell, kI32Min, kI32Max, kCellHint),
    Number("BitmapPosition", &TSetupRec::BitmapPosition, 0, 4,
           "0 centred, 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left"),
    Number("BitmapOffsetX", &TSetupRec::BitmapOffsetX, kI32Min, kI32Max,
           "pixels between the picture and the chosen edge"),
    Number("BitmapOffsetY", &TSetupRec::BitmapOffsetY, kI32Min, kI32Max,
           "pixels between the picture and the chosen edge"),
    Colour("BackgroundColor", &TSetupRec::BackgroundColor, kColourHint),
    Colour("GradientTop", &TSetupRec::GradientTop, kColourHint),
    Colour("GradientBottom", &TSetupRec::GradientBottom, kColourHint),
    Flag("GradientEnabled", &TSetupRec::GradientEnabled,
         "true paints the gradient, false the plain BackgroundColor"),
    Flag("BackgroundCaption", &TSetupRec::BackgroundCaption,
         "true keeps the background window's caption bar"),
    Flag("AgreementMode", &TSetupRec::AgreementMode,
         "true makes AgreementText an agreement to accept, false an information page"),
    Byte("OverwritePolicy", &TSetupRec::OverwritePolicy, 0, 255,
         "0 replace when not older, 1 ask, 2 replace when not older else ask, 3 never, 4 always"),
    TextField("OpenAfterInstall", &TSetupRec::OpenAfterInstall,
              "a document or address opened after installation"),
    TextField("LaunchProgram", &TSetupRec::LaunchProgram,
              "a program offered to the user after installation"),
    TextField("AgreementText", &TSetupRec::AgreementText,
              "text of the agreement or information page; a string, a list of lines or { file = \"...\" }"),
    TextField("GroupName", &TSetupRec::GroupName, "the start-menu program group"),
    TextField("ProductName", &TSetupRec::ProductName, "the product's name"),
    TextField("BackgroundTitle", &TSetupRec::BackgroundTitle, "title on the background window"),
    TextField("DefaultDir", &TSetupRec::DefaultDir, "proposed destination folder, e.g. \"<PROGRAMS>\\\\App\""),
    TextField("FolderMap", &TSetupRec::FolderMap, "lines of the form name=folder"),
    TextField("UninstallCommand", &TSetupRec::UninstallCommand,
              "uninstall command; non-empty turns uninstall support on"),
    TextField("RegistryEntries", &TSetupRec::RegistryEntries,
              "lines ROOT\\\\key or ROOT\\\\key\\\\name=data"),
    TextField("PostInstallCommand", &TSetupRec::PostInstallCommand, "command run after installation"),
    TextField("TitleFont", &TSetupRec::TitleFont, "face name of the title font; empty = default"),
    Number("TitleFontSize", &TSetupRec::TitleFontSize, kI32Min, kI32Max,
           "title font height; below 1 = default"),
    Bits("TitleFontStyle", &TSetupRec::TitleFontStyle, 0xFFFFFFFFLL,
         "an integer (2 bold, 4 italic, 8 underline, 16 strike-out, 32 heavy) or a list of those names"),
    Colour("TitleColor", &TSetupRec::TitleColor, "as the other colours, or \"auto\""),
    Flag("ShowBanner", &TSetupRec::ShowBanner, "true draws the product banner at the bottom right"),
    Flag("TextShadow", &TSetupRec::TextShadow, "true draws title and banner with a shadow"),
    Flag("WaitForPostInstall", &TSetupRec::WaitForPostInstall,
         "true runs PostInstallCommand as a process and waits for it", FieldTail::TailA),
    Bits("OsFlags", &TSetupRec::OsFlags, 0xFFFF,
         "0 = any Windows; else a sum of 1 Win95, 2 Win98, 4 NT4, 8 ME, 16 Win2000, 32 XP",
         FieldTail::TailA),
    TextField("TempRunCommand", &TSetupRec::TempRunCommand,
              "command of the run-from-temporary-folder mode", FieldTail::TailB),
    // A flag kept in the reserved value of tail A (postinstall/start_rights.h).
    {"StartElevated", FieldKind::Flag, 0, 1, FieldTail::TailA, nullptr, &TSetupRec::ReservedValue, nullptr, nullptr,
     "true starts LaunchProgram, OpenAfterInstall and a PostInstallCommand not waited for with the installer's "
     "administrator rights instead of as the user"},
};

// Derived from the array itself, so adding an entry needs no other change to the count.
const int kSettingFieldCount = (int)(sizeof kSettingFields / sizeof kSettingFields[0]);

// Exact, case-sensitive comparison over all entries; null when no entry has the name.
const SettingField* FindSettingField(const char* name) {
  for (int i = 0; i < kSettingFieldCount; i++)
    if (strcmp(kSettingFields[i].name, name) == 0) return &kSettingFields[i];
  return nullptr;
}

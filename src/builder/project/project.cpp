/*
 * Sets the stub's start values, maps layout names to BlockLayout values and back, and checks that
 * the chosen layout stores every setting the file gives.
 */
#include "builder/project/project.h"

#include "builder/project/setting_fields.h"
#include "builder/util/failure.h"

void SetDefaultSettings(TSetupRec& s) {
  // Resets every field before the non-zero start values are set.
  s = TSetupRec();
  s.GradientEnabled = 1;
  s.BackgroundCaption = 1;
  s.GradientTop = 0x02FF0000;     // palette-relative blue
  s.GradientBottom = 0x02000000;  // palette-relative black
}

bool ParseLayout(const std::string& text, BlockLayout& layout) {
  if (text == "2.6") layout = BlockLayout::V26;
  else if (text == "2.50") layout = BlockLayout::V250;
  else if (text == "none") layout = BlockLayout::None;
  else return false;
  return true;
}

const char* LayoutName(BlockLayout layout) {
  switch (layout) {
    case BlockLayout::V26: return "2.6";
    case BlockLayout::V250: return "2.50";
    // Any other value, None included, prints as "none".
    default: return "none";
  }
}

void CheckLayoutFields(const Project& project) {
  for (const auto& [field, where] : project.explicitFields) {
    // Base fields are in every layout, TailA fields need any version field and TailB fields only
    // V26; e.g. a TailB field with layout 2.50 fails.
    bool stored = field->tail == FieldTail::Base ||
                  (field->tail == FieldTail::TailA && project.layout != BlockLayout::None) ||
                  (field->tail == FieldTail::TailB && project.layout == BlockLayout::V26);
    if (!stored)
      Fail(where, field->name,
           std::string("data block layout ") + LayoutName(project.layout) + " does not store this setting",
           "use layout 2.6 (the default), or remove the setting");
  }
}

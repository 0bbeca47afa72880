/*
 * Adds notes about background placement settings that have no effect or that put the picture off
 * the screen. CheckPicturePlacement finds where each setting was written among the project's
 * explicit fields and notes those made useless by a missing picture, tiling or centring. It then
 * places the converted background on the small screen with PlacePicture to see whether it lands
 * wholly outside.
 */
#include "builder/project/picture_placement.h"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "background/placement.h"
#include "builder/project/setting_fields.h"
#include "builder/util/failure.h"

namespace {

// Where the project file sets the field, or empty when it does not.
std::string WhereSet(const Project& project, const char* name) {
  for (const auto& [field, where] : project.explicitFields)
    if (std::string(field->name) == name) return where;
  return "";
}

void Note(Project& project, const std::string& where, const char* field, const std::string& what) {
  project.notes.push_back(ErrorText(where, field, what, ""));
}

}  // namespace

void CheckPicturePlacement(Project& project) {
  const TSetupRec& s = project.settings;
  bool hasPicture = !project.backgroundPicture.empty();
  const char* placementFields[] = {"BitmapTiled", "BitmapPosition", "BitmapOffsetX", "BitmapOffsetY",
                                   "BitmapEffect"};
  if (!hasPicture) {
    for (const char* field : placementFields) {
      std::string where = WhereSet(project, field);
      if (!where.empty()) Note(project, where, field, "has no effect without [pictures] background");
    }
    return;
  }
  const char* offsets[] = {"BitmapPosition", "BitmapOffsetX", "BitmapOffsetY"};
  if (s.BitmapTiled) {
    for (const char* field : offsets) {
      std::string where = WhereSet(project, field);
      if (!where.empty()) Note(project, where, field, "is not used: a tiled picture starts at the top-left corner");
    }
    return;
  }
  // Position 0 is the centred case; the offsets are unused there, but the picture is still checked
  // against the screen.
  if (s.BitmapPosition == 0) {
    for (const char* field : {"BitmapOffsetX", "BitmapOffsetY"}) {
      std::string where = WhereSet(project, field);
      if (!where.empty()) Note(project, where, field, "is not used: a centred picture has no offsets");
    }
  }
  const std::vector<u8>& bitmap = project.backgroundBitmap;
  // Width and height are read from bytes 18 to 25, so a shorter bitmap is left unchecked.
  if (bitmap.size() < 26) return;
  int w = (int)GetLe32(&bitmap[18]), h = std::abs((int)GetLe32(&bitmap[22]));
  i32 x = 0, y = 0;
  PlacePicture(s.BitmapPosition, s.BitmapOffsetX, s.BitmapOffsetY, kSmallScreenWidth, kSmallScreenHeight, w, h,
               &x, &y);
  // Widened to i64 so that x + w cannot overflow. Outside means that no column or row of the
  // picture is on the screen.
  bool outside = (i64)x >= kSmallScreenWidth || (i64)y >= kSmallScreenHeight || (i64)x + w <= 0 || (i64)y + h <= 0;
  if (outside) {
    // The note is filed under BitmapOffsetX, but it points at whichever of the offsets or the
    // position the file set, or at nowhere when it set none.
    std::string where = WhereSet(project, "BitmapOffsetX");
    if (where.empty()) where = WhereSet(project, "BitmapOffsetY");
    if (where.empty()) where = WhereSet(project, "BitmapPosition");
    Note(project, where, "BitmapOffsetX",
         fmt::format("the {} x {} picture lies outside a {} x {} screen (at {}, {})", w, h, kSmallScreenWidth,
                     kSmallScreenHeight, x, y));
  }
}

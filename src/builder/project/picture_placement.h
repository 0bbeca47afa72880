// Notes on the background picture's settings that would not do what they
// seem to: placement keys without a picture, offsets a centred or tiled
// picture ignores, a picture placed off a small screen.
#pragma once
#include "builder/project/project.h"

// The smallest screen the check assumes.
const int kSmallScreenWidth = 640, kSmallScreenHeight = 480;

void CheckPicturePlacement(Project& project);

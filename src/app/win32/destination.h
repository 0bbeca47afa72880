// The folder the wizard offers first.
#pragma once
#include "common/text.h"

struct TDefaultDestination {
  Text Folder;
  // The temporary-folder mode's fresh folder (the system's unique temporary
  // name), empty in a normal installation.
  Text TempRunFolder;
};

// The package's DefaultDir without quotes, or a fresh temporary name in the
// temporary-folder mode; "%NAME%" stands for an environment variable's value,
// and an empty folder becomes the current one. At most 255 characters.
TDefaultDestination DefaultDestination();

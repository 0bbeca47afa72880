#include "background/win32/pictures.h"

// Packages without a picture archive need nothing here; reading the archive
// comes with the picture support.
void LoadPictures() {}

// The picture archive behind the data block: the background window shows the
// two entries it knows, decoded straight into memory. Nothing of it is ever
// written to a file: a file in the temporary folder could be read, swapped or
// redirected by someone else between writing and reading it back.
#pragma once
#include "common/types.h"

// The two entries the installer looks for (compared ignoring letter case).
extern const char* const kBackgroundEntry;  // "backgnd.bmp"
extern const char* const kWizardEntry;      // "dialog.bmp"

// A whole entry as the archive holds it (a bitmap file); Bytes is null when
// the entry is missing, damaged or too large to hold.
struct TPictureBlock {
  u8* Bytes;
  i32 Size;
};

struct TPictures {
  TPictureBlock Background;
  TPictureBlock Dialog;
};

// Decodes the two known entries of the picture archive that starts at the
// offset pictureArchive in the package; every other entry is passed over.
// Both stay null when the offset is 0. A picture whose decoding fails or whose
// CRC does not match is dropped. The picture archive has a reader of its own.
void ReadPictures(const char* package, i32 pictureArchive, TPictures* pictures);

// Gives both blocks back.
void FreePictures(TPictures* pictures);

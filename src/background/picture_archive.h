// The picture archive behind the data block: its entries are written into the
// temporary folder, where the background window loads the two it knows.
#pragma once
#include "common/text.h"
#include "common/text_list.h"

// The two entries the installer looks for (compared ignoring letter case).
extern const char* const kBackgroundEntry;  // "backgnd.bmp", written as "~SETUP.BMP"
extern const char* const kWizardEntry;      // "dialog.bmp"

struct TPictureFiles {
  Text BackgroundPath;  // empty when there is no background picture
  Text DialogPath;      // empty when there is no wizard picture
  TextList Others;      // every other file written, to be deleted at the end
};

// Writes every file entry of the picture archive that starts at the offset
// pictureArchive in the package into `folder`, which ends in a backslash;
// nothing when the offset is 0. A name that would lead outside the folder is
// skipped, and so is an entry whose file cannot be created. A picture whose
// decoding fails or whose CRC does not match is deleted again and not
// returned. The picture archive has a reader of its own.
void ExtractPictures(const char* package, i32 pictureArchive, const Text& folder, TPictureFiles* files);

// Deletes what ExtractPictures left in the folder besides the two pictures.
void DeleteOtherPictureFiles(TPictureFiles* files);

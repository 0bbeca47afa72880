// The folder the wizard offers first.
#pragma once
#include "common/text.h"
#include "platform/win32/private_folder.h"

struct TDefaultDestination {
  Text Folder;
  // The temporary-folder mode's private folder, made here already (its Path
  // is empty in a normal installation, or when it could not be made: see
  // TempRunResult).
  TPrivateFolder TempRun;
  PrivateFolderResult TempRunResult;
};

// The package's DefaultDir without quotes, or a new private folder in the
// temporary folder in the temporary-folder mode; "%NAME%" stands for an
// environment variable's value, and an empty folder becomes the current one.
// At most 255 characters. The temporary-folder mode has no fall-back: when no
// private folder can be made, Folder stays empty.
TDefaultDestination DefaultDestination();

// Makes the destination's outermost missing folder with Program Files' access
// list when nothing above it would keep other users from writing there
// (app/destination_access.h); the extraction makes the rest, which inherits
// that list. Where the list cannot be made the extraction makes the folders
// as before. Returns the folder it made (empty when none), for the rollback
// of an installation that fails.
Text PrepareDestinationFolder(const Text& destination);

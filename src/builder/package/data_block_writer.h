// The data block: the settings record in the byte layout the stub reads.
#pragma once
#include <vector>

#include "builder/project/project.h"
#include "common/types.h"
#include "startup/settings.h"

// The six bytes the stub searches for. Only the builder holds them in plain form.
extern const char kDataBlockSignature[7];

// Serialises every field in order. Signature, BlockLength and Version are
// written by this function; PictureArchive is written as it stands (a length).
std::vector<u8> WriteDataBlock(const TSetupRec& settings, BlockLayout layout);

// The picture archive: the background and wizard pictures, packed in an
// archive of their own between the data block and the main archive.
#pragma once
#include <vector>

#include "builder/project/project.h"
#include "common/types.h"

// Empty when the project has no pictures. Pictures are always compressed:
// they count towards the space in which the stub looks for the main archive.
std::vector<u8> WritePictureArchive(const Project& project);

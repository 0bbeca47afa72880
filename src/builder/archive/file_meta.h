// What a file header records about a file on disk.
#pragma once
#include <ctime>
#include <filesystem>

#include "common/types.h"

struct FileMeta {
  u32 dosTime = 0;     // last-write time, local time, DOS format
  u32 attributes = 0;  // Windows attributes
};

// Throws BuildFailure when the file's details cannot be read.
FileMeta ReadFileMeta(const std::filesystem::path& path);

// DOS date and time from broken-down local time; years outside 1980..2107
// are clamped to the nearest date DOS can hold.
u32 DosTimeFromLocal(const std::tm& local);

// Decoding every entry of a package with the stub's decoder and checking
// its size and CRC, as an installation would, without writing anything.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/types.h"

struct EntryCheck {
  std::string name;     // as stored (OEM code page)
  std::string problem;  // empty when the entry decoded to its size and CRC
};

struct ArchiveCheck {
  std::vector<EntryCheck> entries;  // files only, in archive order
  std::string fault;                // what stopped the walk early, if anything
  size_t Faults() const;
};

// Throws BuildFailure when the package or its archive cannot be opened.
ArchiveCheck CheckArchive(const std::filesystem::path& package);

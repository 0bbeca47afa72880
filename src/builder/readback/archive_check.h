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
  bool encrypted = false;
  u64 size = 0;  // unpacked
  u8 method = 0;
  u8 modesSeen = 0;  // method 2: bit m for every block mode m the entry used
};

struct ArchiveCheck {
  // Files only, in archive order: the picture archive's first, named
  // "(picture) NAME", then the main archive's.
  std::vector<EntryCheck> entries;
  std::string fault;                // what stopped the walk early, if anything
  bool passwordGiven = false;
  size_t Faults() const;
  // A password was given and every encrypted entry with content failed its
  // check: the password is wrong, the package need not be damaged.
  bool WrongPassword() const;
};

// password: in the package's code page; empty when none is known (encrypted
// entries are then reported as needing one). Throws BuildFailure when the
// package or its archive cannot be opened.
ArchiveCheck CheckArchive(const std::filesystem::path& package, const std::string& password = "");

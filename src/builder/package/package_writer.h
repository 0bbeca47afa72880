// Putting a package together: stub, data block, main archive.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/archive/archive_writer.h"
#include "builder/project/project.h"

struct PackageOptions {
  bool narrowHeaders = false;  // 32-bit file headers (tests)
  bool showProgress = false;   // a progress bar on stderr
  std::string password;        // code-page bytes; set: every file entry is encrypted
};

struct PackageSummary {
  std::filesystem::path output;
  u64 stubSize = 0;
  u64 blockLength = 0;
  u64 pictureBytes = 0;
  u64 archiveStart = 0;  // offset of the main header
  u64 packageSize = 0;
  size_t files = 0, folders = 0;
  u64 payloadBytes = 0;
  // Doubts that do not stop the build, for the user.
  std::vector<std::string> warnings;
  // The files written: the package alone, or its volumes in order.
  std::vector<std::filesystem::path> volumes;
};

// The stub's bytes, checked: it must leave room for the data block inside
// the stub's search area and must not already carry a data block.
std::vector<u8> LoadStub(const std::filesystem::path& path);


// Where the package goes when neither -o nor output is given.
std::filesystem::path DefaultOutput(const Project& project);

// Writes the package to a temporary file next to the output and renames it
// at the end, so a failure never leaves half a package behind.
PackageSummary WritePackage(const Project& project, const PackageOptions& options);

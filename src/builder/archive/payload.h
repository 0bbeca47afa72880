// The payload folder as a list of archive entries: every file and folder
// below it, folders before their contents, siblings sorted by stored name,
// so the same folder always gives the same archive.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "builder/archive/archive_writer.h"

struct PayloadEntry {
  EntryInfo info;
  std::filesystem::path source;
  bool folder = false;
  u64 size = 0;
  std::string displayName;  // UTF-8, "/" separators, for messages
};

// Names are converted to the OEM code page; a name it cannot hold, or one
// Windows cannot use, is an error naming the file.
std::vector<PayloadEntry> ScanPayload(const std::filesystem::path& root, int oemCodePage);

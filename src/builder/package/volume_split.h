// Splitting a package into volumes: the first volume is the package itself
// (stub, data block, pictures, the start of the archive), each further one a
// file named by the stub's own rule (setup.exe, setup.C00, setup.C01, ...)
// that starts with a main header and continues the archive.
//
// Every volume but the last ends inside an entry's data: that part's header
// carries FlagNextVolume and the next volume starts with a header for the
// rest (the same fields, the same name and the whole entry's CRC, the size of
// that part). A volume never ends between two entries or inside a header, and
// every part holds at least one byte, because a reader only looks for the
// next volume while an entry is unfinished.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/types.h"

// The largest dictionary of a volume set: the stub does not scan the later
// volumes before it extracts, so it allocates this one for every volume set.
const int kVolumeSetDictExponent = 12;

// "1.44M", "650M", "4G", "700K", or plain bytes: K, M and G are powers of
// 1024, a fraction is allowed and the result rounded down. False when the
// text is none of these.
bool ParseVolumeSize(const std::string& text, u64& bytes);

struct VolumePart {
  size_t entry;     // index into the archive's entries
  u64 offset;       // first data byte of the entry in this part
  u64 length;       // data bytes in this part
  bool continues;   // the entry goes on in the next volume
};
using VolumePlan = std::vector<std::vector<VolumePart>>;

// Lays the entries (header and data sizes) out over volumes that hold at most
// firstCapacity (the first) and capacity bytes after their main header; the
// header of a continued part is continuationExtra bytes longer (its trailer).
// Throws BuildFailure when a volume cannot hold even one header and a byte.
VolumePlan PlanVolumes(const std::vector<u64>& headerSizes, const std::vector<u64>& dataSizes,
                       u64 firstCapacity, u64 capacity, u64 continuationExtra = 0);

// The trailer behind the name of a continued part's header: which part it is.
std::vector<u8> PartTrailer(u64 offset);

// The names of a set of count volumes whose first is first; throws
// BuildFailure beyond the last name the stub can derive (1001 volumes).
std::vector<std::filesystem::path> VolumeNames(const std::filesystem::path& first, size_t count);

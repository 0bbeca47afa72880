/*
 * Turns a volume size text into bytes, plans how the archive's entries are spread over volumes,
 * builds the trailer of a continued header and names the further volume files. PlanVolumes fills
 * each volume in entry order and cuts an entry where a volume runs out. The number of volumes in
 * its plan is the count VolumeNames is called with.
 */
#include "builder/package/volume_split.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "archive/archive_reader.h"
#include "archive/volumes.h"
#include "builder/util/failure.h"

bool ParseVolumeSize(const std::string& text, u64& bytes) {
  if (text.empty()) return false;
  size_t digitsEnd = 0;
  bool dot = false;
  // Scans digits and at most one dot. A second dot ends the number and lands in unit, which then
  // fails. "1.44M" splits into "1.44" and "M".
  while (digitsEnd < text.size() && (std::isdigit((unsigned char)text[digitsEnd]) || (!dot && text[digitsEnd] == '.'))) {
    dot = dot || text[digitsEnd] == '.';
    digitsEnd++;
  }
  std::string number = text.substr(0, digitsEnd), unit = text.substr(digitsEnd);
  if (number.empty() || number == ".") return false;
  long double scale = 1;
  if (unit == "K" || unit == "k") scale = 1024.0L;
  else if (unit == "M" || unit == "m") scale = 1024.0L * 1024;
  else if (unit == "G" || unit == "g") scale = 1024.0L * 1024 * 1024;
  else if (!unit.empty()) return false;
  if (unit.empty() && dot) return false;  // plain bytes are whole
  long double value = std::strtold(number.c_str(), nullptr) * scale;
  // The negated test also rejects a NaN. "1.44M" gives 1.44 * 1048576 = 1509949.44, rounded down
  // to 1509949, and "0.5K" gives 512; plain "0.5" has already failed as a fraction of a byte.
  if (!(value >= 1) || value > 1e18L) return false;
  bytes = (u64)std::floor(value);
  return true;
}

std::vector<u8> PartTrailer(u64 offset) {
  std::vector<u8> trailer(kPartTag, kPartTag + kPartTagSize);
  // The part tag, followed by the offset in 8 little-endian bytes.
  for (int i = 0; i < 8; i++) trailer.push_back((u8)(offset >> (8 * i)));
  return trailer;
}

VolumePlan PlanVolumes(const std::vector<u64>& headerSizes, const std::vector<u64>& dataSizes,
                       u64 firstCapacity, u64 capacity, u64 continuationExtra) {
  VolumePlan plan;
  size_t entry = 0;
  u64 offset = 0;  // of the entry's data, where the next part starts
  const size_t count = headerSizes.size();
  // This is a do loop, so an archive without entries still yields one empty volume.
  do {
    u64 room = plan.empty() ? firstCapacity : capacity;
    std::vector<VolumePart> parts;
    bool full = false;
    while (entry < count && !full) {
      u64 header = headerSizes[entry] + (offset > 0 ? continuationExtra : 0), rest = dataSizes[entry] - offset;
      if (header + rest <= room) {  // the whole (rest of the) entry fits
        parts.push_back({entry, offset, rest, false});
        room -= header + rest;
        entry++;
        offset = 0;
        continue;
      }
      full = true;
      // Example: headers {10, 10}, data {100, 50}, firstCapacity 80 and capacity 100. Entry 0
      // needs 110, so 70 bytes fit after its header and the first volume ends with a cut. The
      // second volume holds the last 30 bytes with a new header (40 bytes), then entry 1 (60),
      // using up its 100.
      if (room > header) {  // cut here: the volume ends at its last byte
        u64 length = room - header;
        parts.push_back({entry, offset, length, true});
        offset += length;
        continue;
      }
      // Not even the header and a byte fit: the last part that can spare a
      // byte for the next volume is cut instead, and what followed it moves on.
      size_t cut = parts.size();
      while (cut > 0 && parts[cut - 1].length < 2) cut--;
      if (cut == 0)
        Fail("volume_size", "", fmt::format("a volume of this size cannot hold the next part of the archive "
                                             "({} bytes of header)", header),
             "choose a larger volume_size");
      VolumePart& last = parts[cut - 1];
      last.length -= 1;
      last.continues = true;
      entry = last.entry;
      offset = last.offset + last.length;
      parts.resize(cut);
    }
    if (parts.empty() && entry < count)
      Fail("volume_size", "", "the first volume has no room for the archive behind the stub and its settings",
           "choose a larger volume_size");
    plan.push_back(std::move(parts));
  } while (entry < count);
  return plan;
}

std::vector<std::filesystem::path> VolumeNames(const std::filesystem::path& first, size_t count) {
  std::vector<std::filesystem::path> names{first};
  std::string name = first.filename().string();
  std::vector<char> buffer(name.size() + 8);
  std::memcpy(buffer.data(), name.c_str(), name.size() + 1);
  while (names.size() < count) {
    if (!NextVolumeNameOf(buffer.data(), (i32)buffer.size()))
      Fail(first.string(), "volume_size", fmt::format("{} volumes are more than the volume names allow", count),
           "choose a larger volume_size (at most 1001 volumes)");
    names.push_back(first.parent_path() / buffer.data());
  }
  return names;
}

/*
 * Records the first volume problem met while reading as text in fault instead of asking anyone;
 * later problems leave that first message unchanged.
 */
#include "builder/readback/volume_report.h"

#include <fmt/format.h>

i32 VolumeReport::AskNextVolume(TArchiveReader& reader) {
  // Only an empty fault is filled, so the first missing or wrong volume is the one reported.
  if (fault.empty())
    fault = fmt::format("the next volume is missing: {} (put every volume of the set beside the first one)",
                        reader.VolumePath);
  return 2;
}

void VolumeReport::ReportNotAVolume() {
  if (fault.empty())
    fault = fmt::format("{} is no volume of this package, or not the next one", reader_.VolumePath);
}

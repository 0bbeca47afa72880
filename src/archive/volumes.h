// Archives split into volumes: the first volume is the package itself, every
// further one a file that starts with its own main header and continues the
// archive. An entry cut at the end of a volume carries FlagNextVolume, and the
// next volume starts with a header for the rest of it.
#pragma once
#include "archive/archive_reader.h"
#include "common/types.h"

// The continuation headers this builder writes say which part of the entry
// they carry, in bytes behind the name that every reader skips: a tag and the
// offset of the part within the entry's packed data. With it a volume out of
// order, or one of another build of the package, is told from the right one.
const i32 kPartTagSize = 4;
const u8 kPartTag[kPartTagSize] = {'Q', 'x', 'P', 't'};
const i32 kPartTrailerSize = kPartTagSize + 8;

// What volume switching needs from the program that runs it: the stub asks
// with its dialog, the builder says on the terminal which volume is missing.
class VolumeQuestions {
 public:
  // The next volume is not where it is expected (the reader's VolumePath).
  // 1 = OK, with the user's text (a folder, or a file of any name) put into
  // VolumePath; 2 = cancelled, VolumePath unchanged.
  virtual i32 AskNextVolume(TArchiveReader& reader) = 0;
  // The file in the next volume's place is no volume of this package.
  virtual void ReportNotAVolume() = 0;

 protected:
  ~VolumeQuestions() {}
};

// Skips what is left of the current block's data and reads the next header,
// following an entry cut at the end of a volume into the next volume (and
// past the rest of it). True when a header was read and its check value
// matches; otherwise ErrorCode is set, or the archive ended
// (header_walk.h).
bool ReadHeader(TArchiveReader& reader);

// Closes the volume in use, finds and opens the next one and reads its first
// header, the continuation of the cut entry (DataLeft is then the size of the
// entry's next part). With skip set (the header walk passing over the entry)
// that part is skipped as well and the header after it is returned. False
// with ErrorCode 3 (missing, question cancelled) or 5 (no volume of this
// package), or as ReadHeader left it.
bool OpenNextVolume(TArchiveReader& reader, bool skip);

// Turns VolumePath into the next volume's name: the three characters after
// the last "." carry the number (exe -> C00 .. C99 -> 100 .. 999). False when
// the numbers are used up or the name does not fit.
bool NextVolumeName(TArchiveReader& reader);
// The same rule on any path buffer of the given capacity (the builder names
// the volumes it writes with it).
bool NextVolumeNameOf(char* path, i32 capacity);

// Looks for the volume just named, beside the previous one or in
// VolumeFolder, asking the user while it is not found, and opens it.
bool FindNextVolume(TArchiveReader& reader);

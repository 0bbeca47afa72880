#include "archive/volumes.h"

#include <string.h>

#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "common/path_text.h"
#include "platform/file_hash.h"
#include "platform/file_helpers.h"
#include "platform/file_io.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

i32 NameStart(const char* path) {
  i32 start = 0;
  for (i32 i = 0; path[i]; i++)
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  return start;
}

const char* FileNamePart(const char* path) { return path + NameStart(path); }

// The first length bytes of path, cut to what the buffer holds.
void SetPath(char* buffer, const char* path, i32 length) {
  i32 n = length < kMaxPath - 1 ? length : kMaxPath - 1;
  memcpy(buffer, path, (size_t)n);
  buffer[n] = 0;
}
void SetPath(char* buffer, const Text& path) { SetPath(buffer, path.c_str(), path.Length()); }
void SetFolderOf(TArchiveReader& reader, const char* path) { SetPath(reader.VolumeFolder, path, NameStart(path)); }

bool IsFile(const char* path) { return path[0] != 0 && IsRegularFile(path); }

// The part trailer behind the name, when the header holds one.
bool PartOffset(const TBlockHeader& header, u64& offset) {
  i32 at = kFileNameOffset + header.NameSize();
  if (at + kPartTrailerSize > kHeadPrefixSize + header.HeadSize() || at + kPartTrailerSize > kHeaderBufferSize)
    return false;
  if (memcmp(header.Bytes + at, kPartTag, kPartTagSize) != 0) return false;
  offset = GetLe64(header.Bytes + at + kPartTagSize);
  return true;
}

void RememberCutEntry(TArchiveReader& reader) {
  const TBlockHeader& header = reader.Header;
  TCutEntry& cut = reader.CutEntry;
  memcpy(cut.Header, header.Bytes, sizeof cut.Header);
  if (!header.IsFile()) PutLe16(cut.Header + kNameSizeOffset, 0);
  u64 offset = 0;  // the entry's first part carries no trailer
  PartOffset(header, offset);
  cut.NextPart = offset + header.AddSize();
}

static_assert(kFileNameOffset == kNameSizeOffset + 2 && kFileTimeOffset == kOrigSizeOffset + 8,
              "the fields compared together lie side by side");

bool SameAsCutEntry(const TArchiveReader& reader, i32 at, i32 count) {
  return memcmp(reader.Header.Bytes + at, reader.CutEntry.Header + at, (size_t)count) == 0;
}

// The first header of a volume must be the rest of the cut entry: a volume of
// another package, or one out of order, would otherwise be read as its data.
bool ContinuesCutEntry(const TArchiveReader& reader) {
  const TBlockHeader& header = reader.Header;
  // The name's size and the name itself.
  if (reader.SingleVolume || !header.IsFile() || !SameAsCutEntry(reader, kNameSizeOffset, 2 + header.NameSize()))
    return false;
  u64 offset;
  if (!PartOffset(header, offset)) return true;  // other builders' volumes say no more
  // The unpacked size and the date lie side by side.
  return offset == reader.CutEntry.NextPart && SameAsCutEntry(reader, kOrigSizeOffset, 8 + 4) &&
         SameAsCutEntry(reader, kFileCrcOffset, 4);
}

void RefuseVolume(TArchiveReader& reader) {
  if (reader.ErrorCode != 0) return;
  if (reader.VolumeAsker) reader.VolumeAsker->ReportNotAVolume();
  reader.ErrorCode = kErrCannotOpen;
}

// Asks where the volume is; the answer may name a folder, to which the
// expected name is added. Returns whether a file now exists there.
bool AskForVolume(TArchiveReader& reader, const Text& expected) {
  if (!reader.VolumeAsker || reader.VolumeAsker->AskNextVolume(reader) != 1) {
    reader.ErrorCode = kErrMissing;
    return false;
  }
  Text answer(reader.VolumePath);
  if (FolderExists(answer)) {
    Text path = AddBackslash(StripTrailingNuls(answer));
    path += FileNamePart(expected.c_str());
    SetPath(reader.VolumePath, path);
  }
  bool found = IsFile(reader.VolumePath);
  if (found) SetFolderOf(reader, reader.VolumePath);
  return found;
}

}  // namespace

bool NextVolumeNameOf(char* path, i32 capacity) {
  i32 start = NameStart(path);
  i32 length = (i32)strlen(path);
  i32 dot = -1;
  for (i32 i = start; i < length; i++)
    if (path[i] == '.') dot = i;
  if (dot < 0) dot = length;  // no extension: one is added
  if (dot + 4 >= capacity) return false;

  char e[3];
  for (i32 k = 0; k < 3; k++) e[k] = dot + 1 + k < length ? path[dot + 1 + k] : 0;
  i32 n = (e[1] - '0') * 10 + (e[2] - '0');
  if (n < 0 || n > 99) n = -1;
  if (IsDigit(e[0])) n += (e[0] - '0') * 100;
  n += 1;
  if (n > 999) return false;

  bool longer = dot + 4 > length;  // fewer than three characters were there
  path[dot] = '.';
  path[dot + 1] = n < 100 ? 'C' : (char)('0' + n / 100);
  path[dot + 2] = (char)('0' + n / 10 % 10);
  path[dot + 3] = (char)('0' + n % 10);
  if (longer) path[dot + 4] = 0;
  return true;
}

bool NextVolumeName(TArchiveReader& reader) { return NextVolumeNameOf(reader.VolumePath, kMaxPath); }

bool FindNextVolume(TArchiveReader& reader) {
  Text saved(reader.VolumePath);
  bool found = IsFile(reader.VolumePath);
  if (!found && reader.VolumeFolder[0] != 0) {
    Text candidate = AddBackslash(Text(reader.VolumeFolder));
    candidate += FileNamePart(reader.VolumePath);
    if (IsFile(candidate.c_str())) {
      found = true;
      SetFolderOf(reader, reader.VolumePath);
      SetPath(reader.VolumePath, candidate);
      saved = candidate;
    }
  }
  while (reader.ErrorCode == 0 && !(found && OpenArchive(reader, false, 0))) {
    if (found) {
      if (reader.VolumeAsker) reader.VolumeAsker->ReportNotAVolume();
      reader.ErrorCode = kErrCannotOpen;
    } else {
      found = AskForVolume(reader, saved);
    }
  }
  SetPath(reader.VolumePath, saved);
  return reader.ErrorCode == 0;
}

// A volume of a numbered set is the next number of the same count.
bool FollowsInSet(const TArchiveReader& reader, u16 previous, u16 count) {
  if (previous == 0) return true;  // other builders' volumes say nothing
  return reader.End.VolumeNumber == previous + 1 && reader.End.VolumeCount == count;
}

// The volume just opened is the file the one before named by its hash. It is
// read through the handle the walk goes on with, which shares reading only:
// what was hashed cannot change before it is read.
bool IsTheNamedFile(TArchiveReader& reader, const u8 (&expected)[32]) {
  u8 digest[32];
  return HashOpenFile(reader.ArchiveHandle, reader.SearchWindow, kSearchWindow, digest) &&
         memcmp(digest, expected, sizeof digest) == 0;
}

bool OpenNextVolume(TArchiveReader& reader, bool skip) {
  RememberCutEntry(reader);
  u16 previous = reader.End.VolumeNumber, count = reader.End.VolumeCount;
  bool named = reader.End.HasNextVolumeHash != 0;
  u8 expected[32];
  memcpy(expected, reader.End.NextVolumeHash, sizeof expected);
  CloseArchive(reader);
  if (!NextVolumeName(reader)) {
    reader.ErrorCode = kErrMissing;
    return false;
  }
  if (!FindNextVolume(reader)) return false;
  if (!FollowsInSet(reader, previous, count) || (named && !IsTheNamedFile(reader, expected)) ||
      ReadHeaderInFile(reader) != kHeaderRead || !ContinuesCutEntry(reader)) {
    RefuseVolume(reader);
    return false;
  }
  return skip ? ReadHeader(reader) : true;
}

bool ReadHeader(TArchiveReader& reader) {
  switch (ReadHeaderInFile(reader)) {
    case kHeaderRead:
      return true;
    case kVolumeEnded:
      return OpenNextVolume(reader, true);
    default:
      return false;
  }
}

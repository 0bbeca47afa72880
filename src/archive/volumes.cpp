#include "archive/volumes.h"

#include <string.h>

#include "archive/block_header.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "common/path_text.h"
#include "platform/file_helpers.h"
#include "platform/file_io.h"

VolumeQuestions* VolumeAsker;
char VolumeFolder[kMaxPath];

namespace {

// The entry cut at the end of the previous volume: its continuation must
// carry the same name, and when it says which part it is, the next one with
// the entry's own size, date and check value.
u8 CutEntry[kHeaderBufferSize];  // its header
u64 CutEntryNextPart;            // packed bytes of the entry before its next part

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
void SetFolderOf(const char* path) { SetPath(VolumeFolder, path, NameStart(path)); }

bool IsFile(const char* path) { return path[0] != 0 && IsRegularFile(path); }

// The part trailer behind the name, when the header holds one.
bool PartOffset(u64& offset) {
  i32 at = kFileNameOffset + Header.NameSize();
  if (at + kPartTrailerSize > kHeadPrefixSize + Header.HeadSize() || at + kPartTrailerSize > kHeaderBufferSize)
    return false;
  if (memcmp(Header.Bytes + at, kPartTag, kPartTagSize) != 0) return false;
  offset = GetLe64(Header.Bytes + at + kPartTagSize);
  return true;
}

void RememberCutEntry() {
  memcpy(CutEntry, Header.Bytes, sizeof CutEntry);
  if (!Header.IsFile()) PutLe16(CutEntry + kNameSizeOffset, 0);
  u64 offset = 0;  // the entry's first part carries no trailer
  PartOffset(offset);
  CutEntryNextPart = offset + Header.AddSize();
}

static_assert(kFileNameOffset == kNameSizeOffset + 2 && kFileTimeOffset == kOrigSizeOffset + 8,
              "the fields compared together lie side by side");

bool SameAsCutEntry(i32 at, i32 count) { return memcmp(Header.Bytes + at, CutEntry + at, (size_t)count) == 0; }

// The first header of a volume must be the rest of the cut entry: a volume of
// another package, or one out of order, would otherwise be read as its data.
bool ContinuesCutEntry() {
  // The name's size and the name itself.
  if (SingleVolume || !Header.IsFile() || !SameAsCutEntry(kNameSizeOffset, 2 + Header.NameSize())) return false;
  u64 offset;
  if (!PartOffset(offset)) return true;  // other builders' volumes say no more
  // The unpacked size and the date lie side by side.
  return offset == CutEntryNextPart && SameAsCutEntry(kOrigSizeOffset, 8 + 4) && SameAsCutEntry(kFileCrcOffset, 4);
}

void RefuseVolume() {
  if (ErrorCode != 0) return;
  if (VolumeAsker) VolumeAsker->ReportNotAVolume();
  ErrorCode = kErrCannotOpen;
}

// Asks where the volume is; the answer may name a folder, to which the
// expected name is added. Returns whether a file now exists there.
bool AskForVolume(const Text& expected) {
  if (!VolumeAsker || VolumeAsker->AskNextVolume() != 1) {
    ErrorCode = kErrMissing;
    return false;
  }
  Text answer(VolumePath);
  if (FolderExists(answer)) {
    Text path = AddBackslash(StripTrailingNuls(answer));
    path += FileNamePart(expected.c_str());
    SetPath(VolumePath, path);
  }
  bool found = IsFile(VolumePath);
  if (found) SetFolderOf(VolumePath);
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

bool NextVolumeName() { return NextVolumeNameOf(VolumePath, kMaxPath); }

bool FindNextVolume() {
  Text saved(VolumePath);
  bool found = IsFile(VolumePath);
  if (!found && VolumeFolder[0] != 0) {
    Text candidate = AddBackslash(Text(VolumeFolder));
    candidate += FileNamePart(VolumePath);
    if (IsFile(candidate.c_str())) {
      found = true;
      SetFolderOf(VolumePath);
      SetPath(VolumePath, candidate);
      saved = candidate;
    }
  }
  while (ErrorCode == 0 && !(found && OpenArchive(false, 0))) {
    if (found) {
      if (VolumeAsker) VolumeAsker->ReportNotAVolume();
      ErrorCode = kErrCannotOpen;
    } else {
      found = AskForVolume(saved);
    }
  }
  SetPath(VolumePath, saved);
  return ErrorCode == 0;
}

bool OpenNextVolume(bool skip) {
  RememberCutEntry();
  if (ArchiveHandle) FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  if (!NextVolumeName()) {
    ErrorCode = kErrMissing;
    return false;
  }
  if (!FindNextVolume()) return false;
  bool r = ReadHeader();
  if (!r || !ContinuesCutEntry()) {
    RefuseVolume();
    return false;
  }
  if (skip) r = ReadHeader();
  return r;
}

// Encoding of the archive's block headers: the main header and file headers
// in the 64-bit and the 32-bit size layout.
#pragma once
#include <string>
#include <vector>

#include "archive/header_layout.h"
#include "common/types.h"

namespace ArchiveFormat {
// Types, flags and offsets are the reader's (archive/header_layout.h); these
// attributes are the ones the builder carries over from the files.
const u32 kAttrFolder = kFolderAttribute;
const u32 kAttrArchive = 0x20;
const u32 kAttrReadOnly = 0x01;

// Longest name a header may carry: the stub keeps 4107 body bytes of a
// header, and the name starts 39 bytes into the (widened) body.
const size_t kMaxNameBytes = kHeldBodyMax - (kFileNameOffset - kHeadPrefixSize);
}  // namespace ArchiveFormat

struct FileHeaderFields {
  u64 packedSize = 0;
  u64 size = 0;
  u32 dosTime = 0;
  u32 attributes = 0;
  u32 crc = 0xFFFFFFFFu;  // register over no bytes
  u8 method = 0;
  u8 quality = 0;
  u16 methodParams = 0;
  u16 extraFlags = 0;  // e.g. kFlagEncrypted
  std::string name;    // OEM code page, "\" separators
  std::vector<u8> afterName;  // bytes behind the name that readers skip (a volume part's trailer)
};

// pictureMarker: the picture archive's "**SFX**" instead of "**QRX**", so that
// the main archive's search can never stop in the picture archive.
// endBlock: announce the end block (archive/archive_end.h) behind the marker.
// volumeNumber, volumeCount: in a volume set, which volume (from 1) of how
// many this header opens; 0 outside a set. nextVolumeHash: the SHA-256 of the
// next volume's file (null for the last volume: the room stays, zeroed).
std::vector<u8> EncodeMainHeader(u16 flags, bool pictureMarker = false, bool endBlock = false, u16 volumeNumber = 0,
                                 u16 volumeCount = 0, const u8* nextVolumeHash = nullptr);
// The block that closes an archive whose main header announced it.
std::vector<u8> EncodeEndBlock(u32 entryCount, u64 archiveSize);
// narrow: the 32-bit size layout; the sizes must then fit in 32 bits.
std::vector<u8> EncodeFileHeader(const FileHeaderFields& fields, bool narrow);

// Fills HeadSize and HeadCrc of a header whose prefix is in place.
void SealHeader(std::vector<u8>& header);

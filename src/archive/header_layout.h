// Byte layout of the archive's block headers: the reader in the stub and the
// writer in the builder share these numbers so they cannot drift apart.
// All multi-byte fields are little-endian; offsets count from the header's
// first byte.
#pragma once
#include "common/types.h"
#include "decode/format.h"

// The 4-byte prefix and the fields every header has.
const i32 kHeadCrcOffset = 0;    // 16 bits: low half of the CRC register over the HeadSize bytes from offset 4
const i32 kHeadSizeOffset = 2;   // 16 bits: header bytes after the prefix, type byte included
const i32 kHeadTypeOffset = 4;   // 8 bits
const i32 kHeadFlagsOffset = 5;  // 16 bits
const i32 kHeadPrefixSize = 4;
const i32 kHeadCommonSize = 7;   // prefix, type and flags

// Header types.
const u8 kTypeMain = 0;
const u8 kTypeFile32 = 1;  // file header with 32-bit sizes (widened on reading)
const u8 kTypeFile = 3;    // file header with 64-bit sizes

// HeadFlags.
const u16 FlagAddSize = 0x0001;      // AddSize bytes of data follow the header
const u16 FlagWideSizes = 0x0004;    // the size fields are 64 bits wide
const u16 FlagMultiVolume = 0x0800;  // main header: the archive is split into volumes
const u16 FlagNextVolume = 0x2000;   // file header: the entry's data continues in the next volume
const u16 FlagEncrypted = 0x4000;    // file header: the entry's data is encrypted
const u16 FlagSolid = 0x8000;        // main header: the dictionary runs on from entry to entry

// Main header: the marker sits right behind the flags.
const i32 kMarkerOffset = 7;
const i32 kMarkerSize = 7;
const u8 kMainMarker[kMarkerSize] = {'*', '*', 'Q', 'R', 'X', '*', '*'};
const u8 kSfxMarker[kMarkerSize] = {'*', '*', 'S', 'F', 'X', '*', '*'};  // picture archive only

// File header, 64-bit layout (type 3 with FlagAddSize and FlagWideSizes).
const i32 kAddSizeOffset = 7;        // 64 bits: packed bytes that follow the header
const i32 kOrigSizeOffset = 15;      // 64 bits: unpacked size
const i32 kFileTimeOffset = 23;      // 32 bits: DOS date and time, local
const i32 kFileAttrOffset = 27;      // 32 bits: Windows attributes, 0x10 = folder
const i32 kFileCrcOffset = 31;       // 32 bits: CRC register over the unpacked bytes
const i32 kMethodOffset = 35;        // 8 bits: 0 stored, 1 LZ77, 2 LZ77 with block modes
const i32 kQualityOffset = 36;       // 8 bits: not interpreted
const i32 kMethodParamsOffset = 37;  // 16 bits: low 4 bits = dictionary exponent
const i32 kReservedOffset = 39;      // 16 bits
const i32 kNameSizeOffset = 41;      // 16 bits
const i32 kFileNameOffset = 43;      // NameSize bytes, OEM code page, not NUL-terminated

// The 32-bit layout (type 1 with FlagAddSize, FlagWideSizes clear) has AddSize
// and OrigSize four bytes wide, so everything from OrigSize on sits 4 bytes
// earlier and everything from FileTime on 8 bytes earlier.
const i32 kOrigSize32Offset = 11;
const i32 kNarrowShift = 8;  // e.g. FileName at kFileNameOffset - kNarrowShift = 35

const u32 kFolderAttribute = 0x10;
const u16 kDictExponentMask = 0x000F;

// n of the dictionary size 2^(10+n) an entry asks for: the low bits of its
// method parameters for the compressed methods, 0 for stored entries. A run
// allocates the largest one of its entries.
inline i32 EntryDictExponent(u8 method, u16 methodParams) {
  bool compressed = method == kMethodLz || method == kMethodLzModes;
  return compressed ? methodParams & kDictExponentMask : 0;
}

// The in-memory header and the reader's buffers.
const i32 kHeaderBufferSize = 4111;  // prefix + at most 4107 body bytes held
const i32 kHeldBodyMax = kHeaderBufferSize - kHeadPrefixSize;
const i32 kScratchSize = 4096;

// The main-header search.
const i32 kSearchLimit = 531072;  // absolute file offset; nothing at or beyond it is read
const i32 kSearchWindow = 4096;
const i32 kSearchOverlap = 512;

// Where an archive ends, and how a walk that stops early is told from one that
// reached the end.
//
// An archive ends at the end of its file, or where a signature was added to a
// signed package: the certificate table named by the PE header's security
// directory (with the zero bytes that align it). A header that fails its check
// before that point is damage, not the end.
//
// Packages of this builder also say how they end, in bytes every reader of the
// format skips: the main header carries, after its marker, a tag and a flag
// announcing an end block; the end block is a block of a type readers pass over
// and carries the number of file headers and the archive's length. A package
// cut at an entry boundary therefore misses its end block and is reported.
// Packages without the announcement read as before.
#pragma once
#include "archive/header_layout.h"
#include "common/types.h"
#include "platform/file_io.h"

// Main header: the announcement right behind the marker.
const i32 kExtrasTagOffset = kMarkerOffset + kMarkerSize;  // 14
const i32 kExtrasTagSize = 4;
const u8 kExtrasTag[kExtrasTagSize] = {'Q', 'x', 'E', 'x'};
const i32 kExtrasFlagsOffset = kExtrasTagOffset + kExtrasTagSize;  // 18: 16 bits
const i32 kMainHeaderWithExtrasSize = kExtrasFlagsOffset + 2;     // 20 bytes on disk
const u16 ExtraEndBlock = 0x0001;  // the archive closes with an end block
// A volume of a set says which it is: its number (from 1) and the set's count,
// 16 bits each, behind the flags.
const u16 ExtraVolumeNumber = 0x0002;
const i32 kExtrasVolumeOffset = kMainHeaderWithExtrasSize;  // 20
const i32 kMainHeaderWithVolumeSize = kExtrasVolumeOffset + 4;
// Every volume but the last names the next one by the SHA-256 of its whole
// file, 32 bytes behind the numbers (the last has the room, with the flag
// clear). The first volume is the installer, which stays open and unchanged
// while it runs: from it, each volume vouches for the next, so a volume put
// in the folder by someone else is refused.
const u16 ExtraNextVolumeHash = 0x0004;
const i32 kExtrasNextHashOffset = kMainHeaderWithVolumeSize;  // 24
const i32 kMainHeaderWithHashSize = kExtrasNextHashOffset + 32;

// End block: a block type every reader skips, no data of its own.
const u8 kTypeEnd = 0x51;
const i32 kEndEntryCountOffset = 7;   // 32 bits: file headers between the main header and this block
const i32 kEndArchiveSizeOffset = 11;  // 64 bits: bytes from the main header's start to this block's start
const i32 kEndBlockSize = 19;          // on disk

// Why the last walk stopped early; kDamageNone when it did not.
enum : u8 {
  kDamageNone = 0,
  kDamageHeaderCheck = 1,  // a header failed its check, or its fields do not fit its bytes
  kDamageCutShort = 2,     // the archive ended before the end block it announced
  kDamageEndMismatch = 3,  // the end block's count or length is not what was walked
};

// Where the archive in the file opened last ends, and how its walk went.
struct TArchiveEnd {
  // Its size, or the start of the certificate table.
  i64 ArchiveEnd;
  // Start of the certificate table, -1 when the file has none.
  i64 CertificateStart;
  i64 CertificateSize;
  // The main header announced an end block.
  u8 EndBlockAnnounced;
  // File headers read since the main header.
  u32 EntriesWalked;
  // Which volume of how many this file is; 0 when its main header does not say.
  u16 VolumeNumber, VolumeCount;
  // The SHA-256 the next volume's file must have, when HasNextVolumeHash.
  u8 HasNextVolumeHash;
  u8 NextVolumeHash[32];
  u8 ArchiveDamage;
};

struct TArchiveReader;

// The certificate table of a signed PE file: its offset and size, or false.
// Leaves the file position where it was.
bool FindCertificateTable(FileHandle file, i64& offset, i64& size);
// Sets the end for the file just opened (before the main-header search).
void NoteArchiveFile(TArchiveReader& reader);
// Reads the announcement of the main header now in the reader and starts counting.
void NoteMainHeader(TArchiveReader& reader);
// True when pos (the start of the next header) is the archive's end: the end
// itself, or zero bytes only up to the certificate table.
bool AtArchiveEnd(TArchiveReader& reader, i64 pos);
// Sets ErrorCode 6 (the package is damaged) with its reason.
void MarkDamaged(TArchiveReader& reader, u8 reason);
// The end block now in the reader's header, read at pos: true when it matches
// the walk; otherwise the damage is marked.
bool EndBlockMatches(TArchiveReader& reader, i64 pos);

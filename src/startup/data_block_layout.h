// Byte layout of the data block, shared by the stub's reader and the builder's
// writer so that both agree on every offset.
#pragma once
#include "common/types.h"

namespace DataBlock {

const i32 kSignatureLength = 6;
// The stub may only find a data block that starts within this many bytes.
const i32 kSearchLimit = 500000;

// Fixed part: offsets from the first byte of the signature.
const i32 kBlockLength = 6;
const i32 kBitmapTiled = 10;
const i32 kPictureArchive = 12;
const i32 kEffectsEnabled = 16;
const i32 kTitleEffect = 20;
const i32 kTitleEffectDelay = 24;
const i32 kTitleEffectBatch = 28;
const i32 kTitleEffectCell = 32;
const i32 kBitmapEffect = 36;
const i32 kBitmapEffectDelay = 40;
const i32 kBitmapEffectBatch = 44;
const i32 kBitmapEffectCell = 48;
const i32 kBitmapPosition = 52;
const i32 kBitmapOffsetX = 56;
const i32 kBitmapOffsetY = 60;
const i32 kBackgroundColor = 64;
const i32 kGradientTop = 68;
const i32 kGradientBottom = 72;
const i32 kGradientEnabled = 76;
const i32 kBackgroundCaption = 77;
const i32 kAgreementMode = 78;
const i32 kOverwritePolicy = 80;
const i32 kFixedPartLength = 89;  // the texts start here

// Fourteen texts (signed 32-bit length, then the bytes) follow the fixed part,
// then TitleFontSize (4), TitleFontStyle (4), TitleColor (4), ShowBanner (1),
// TextShadow (1), Version (4), and the version tails.
const i32 kTextCount = 14;
const i32 kFontPartLength = 14;

inline u32 MakeVersion(u32 major, u32 minor) { return (major << 16) | minor; }

// Tail A (WaitForPostInstall, OsFlags, a reserved value and a reserved text).
inline bool HasTailA(u32 version) {
  u32 major = version >> 16, minor = version & 0xFFFF;
  return (major == 2 && (minor == 50 || (minor >= 5 && minor <= 9))) || (major >= 3 && major <= 5);
}
// Tail B (TempRunCommand), directly after tail A.
inline bool HasTailB(u32 version) {
  u32 major = version >> 16, minor = version & 0xFFFF;
  return (major == 2 && minor >= 6 && minor <= 9) || (major >= 3 && major <= 5);
}

// Our builder's extension, right after the last field and ending the block
// (inside BlockLength, so that every reader that goes by BlockLength passes
// over it):
//   the mark kExtensionMark (8 bytes);
//   records, each a tag (1 byte), a length (2 bytes) and that many bytes; a
//   reader skips the tags it does not know;
//   the check value (4 bytes): CRC-32 register, not inverted, over the block
//   from its signature up to this field;
//   the extension's length (4 bytes), from its first mark to its end;
//   the mark again (8 bytes).
// The mark at both ends finds a damaged block also when the damage is in
// BlockLength or in the last mark. A block with neither mark is another
// producer's and is read as it stands.
const char kExtensionMark[] = "QxBlkExt";
const i32 kExtensionMarkLength = 8;
const i32 kExtensionTrailerLength = 4 + 4 + kExtensionMarkLength;
const i32 kExtensionMinLength = kExtensionMarkLength + kExtensionTrailerLength;
const i32 kRecordHeaderLength = 3;

enum ExtensionTag : u8 {
  kTagOnFailure = 1,     // 1 byte: 0 roll a failed installation back, 1 keep what it installed
  kTagLanguage = 2,      // 1 byte: the language of the installer's own texts (common/language.h)
  kTagCodePage = 3,      // 2 bytes: the Windows code page the package's texts are stored in
  kTagProductId = 4,     // text (no terminator): the product's identity across versions, names the uninstall key
  kTagKeepObsolete = 5,  // 1 byte: 1 an upgrade keeps the earlier version's files the new one does not ship
};

}  // namespace DataBlock

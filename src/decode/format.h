// The packed stream of methods 1 and 2, said once for the decoder and the
// builder's encoder: methods, alphabets, code widths, the transmitted width
// tables, lengths and distances, and the mode-change code.
#pragma once
#include "common/types.h"

// The codes the decoder sets in its Error field; the extraction passes them
// on as the system's error codes, so they keep those numbers.
const u16 kErrNoMemory = 1;         // no memory for the dictionary (or no such size)
const u16 kErrUnknownMethod = 132;  // method other than 0, 1, 2

// Method byte of a file header.
const u8 kMethodStored = 0;
const u8 kMethodLz = 1;
const u8 kMethodLzModes = 2;  // LZ77 segments and the block modes between them

// Dictionary of 2^(10 + n) bytes; the header carries n in 4 bits.
const i32 kDictBaseBits = 10;
const i32 kMaxDictExponent = 15;

// Main alphabet: literals, matches with a recent distance, matches with a new
// distance of (symbol - 260) significant bits, and the mode change.
const i32 kMainSymbols = 284;
const i32 kSymRecent = 256;   // 256..259: recent distance k = symbol - 256
const i32 kSymNewDist = 260;  // 260..282
const i32 kSymModeChange = 283;
// Length alphabet: length - base.
const i32 kLengthSymbols = 255;
// Both alphabets decode through tables of this many index bits, so no code is
// longer.
const i32 kLzTableBits = 11;
// A block: main widths, length widths, this many bits of symbol count, symbols.
const i32 kSymbolCountBits = 15;
const i32 kMaxBlockSymbols = (1 << kSymbolCountBits) - 1;

const i32 kMaxMatch = 258;
// A distance value v (= distance - 1) with b significant bits sends b - 1
// extra bits; far distances start their lengths higher.
inline i32 NewDistanceBase(u32 v) { return v <= 255 ? 2 : v <= 8191 ? 3 : 4; }
inline i32 RecentBase(i32 k) { return k <= 1 ? 2 : 3; }

// A transmitted width table: the last index sent, the offset added to every
// nonzero width, the modulus of the width differences, the widths of the
// width codes, then one width code per symbol; code `up` (or above) stands
// for a run of zero widths.
const i32 kWidthLastBits = 9;
const i32 kWidthLowBits = 4;
const i32 kWidthUpBits = 4;
const i32 kWidthCodeWidthBits = 3;
const i32 kMaxWidthCodes = 16;
const i32 kWidthCodeTableBits = 7;  // so no width code is longer than 7 bits
const i32 kZeroRunBits = 4;
const i32 kZeroRunMin = 4;
const i32 kZeroRunMax = kZeroRunMin + (1 << kZeroRunBits) - 1;

// After a mode-change code: the next mode and its parameters.
const i32 kModeBits = 8;
const i32 kModeLz = 0;
const i32 kModeDelta = 1;  // followed by a distance and a length
const i32 kModeCalls = 2;  // followed by the call-filter setting
const i32 kDeltaDistBits = 8;
const i32 kDeltaLenBits = 17;
const i32 kCallSettingBits = 8;

// Method 2's other modes.
const i32 kModeSoundFirst = 3;  // 3..6: sound, channel layout = mode - 3
const i32 kModeSoundLast = 6;
const i32 kModePicture = 7;     // 8 and above deliver nothing

// Delta blocks: at most this many bytes, held whole while they are delivered
// (with room for the last LZ77 step's overshoot).
const i32 kMaxDeltaBlock = 65536;
const i32 kHeldBufferSize = kMaxDeltaBlock + 259;
// The call filter: a byte 0xE8 or 0xE9 is followed by an address.
const u8 kCallOpcode = 0xE8;
const u8 kJumpOpcode = 0xE9;

// Sound: residual symbols 0..31 are runs of symbol + 1 zero residuals, 32..287
// residual values, 288 the mode change; three tables per channel, each
// decoded through 10 index bits; a symbol count of 15 bits after the tables.
const i32 kSoundSymbols = 289;
const i32 kSoundRunSymbols = 32;
const i32 kSoundModeChange = 288;
const i32 kSoundTableBits = 10;
const i32 kSoundTablesPerChannel = 3;
const i32 kSoundMaxChannels = 3;

// Picture: row width and planes as numbers of 12 and 2 low bits; before every
// row one bit, 0 for a mode change; a 2-bit plane mode for every plane but the
// first.
const i32 kPictureWidthBits = 12;
const i32 kPicturePlanesBits = 2;
const i32 kPlaneModeBits = 2;
const i32 kPictureContexts = 365;  // |81 q1 + 9 q2 + q3| for q in -4..4

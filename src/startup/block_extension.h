// Our builder's extension at the end of the data block (its layout is in
// data_block_layout.h): the block's check value and the settings that other
// producers' packages do not have.
#pragma once
#include "common/types.h"
#include "platform/file_io.h"

enum BlockExtensionState {
  NoExtension,       // another producer's block: read as it stands
  ExtensionChecked,  // the check value matches; the records were read
  ExtensionDamaged,  // the mark is there but the block fails its check
};

struct TBlockExtension {
  BlockExtensionState State;
  // A failed installation keeps what it installed instead of being rolled back.
  u8 KeepOnFailure;
  // The product's identity across versions; empty: the product name.
  Text ProductId;
  // An upgrade keeps the earlier version's files this package does not hold.
  u8 KeepObsolete;
  // The language the package asks for (common/language.h; 0: the user's).
  u8 Language;
  // The Windows code page of the package's texts; 0 when not recorded.
  u16 CodePage;
};

// Reads the extension of the data block of blockLength bytes at blockStart
// whose fields end at fieldsEnd (where the extension begins).
TBlockExtension ReadBlockExtension(FileHandle file, i32 blockStart, i32 blockLength, i64 fieldsEnd);

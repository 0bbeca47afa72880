// The installer settings: the record the data block is read into, its one
// instance, and the reader. The data block's byte layout is in data_block_layout.h.
#pragma once
#include "common/text.h"
#include "common/text_list.h"
#include "common/types.h"
#include "platform/file_io.h"

struct TSetupRec {
  // Fixed part, offsets 0 to 88 of the data block.
  u8 Signature[6];
  i32 BlockLength;
  u8 BitmapTiled;
  i32 PictureArchive;  // a length in the file; an absolute offset once read
  u8 EffectsEnabled;
  i32 TitleEffect, TitleEffectDelay, TitleEffectBatch, TitleEffectCell;
  i32 BitmapEffect, BitmapEffectDelay, BitmapEffectBatch, BitmapEffectCell;
  i32 BitmapPosition, BitmapOffsetX, BitmapOffsetY;
  i32 BackgroundColor, GradientTop, GradientBottom;  // negative: system colour index
  u8 GradientEnabled, BackgroundCaption, AgreementMode;
  u8 OverwritePolicy;

  // Texts, in the order they are stored.
  Text OpenAfterInstall, LaunchProgram, AgreementText, GroupName, ProductName, BackgroundTitle;
  Text ReservedText1, ReservedText2;
  Text DefaultDir, FolderMap, UninstallCommand, RegistryEntries, PostInstallCommand, TitleFont;

  i32 TitleFontSize;
  u32 TitleFontStyle;
  i32 TitleColor;  // negative: automatic
  u8 ShowBanner, TextShadow;

  u32 Version;  // high 16 bits major, low 16 bits minor; 0 when the block has none
  // Version tail A.
  u8 WaitForPostInstall;
  u32 OsFlags;
  i32 ReservedValue;
  Text ReservedText3;
  // Version tail B.
  Text TempRunCommand;
  // Our builder's extension (block_extension.h).
  u8 KeepOnFailure;
  Text ProductId;  // empty: the product name identifies the product
  u8 KeepObsolete;
  u8 Language;   // the installer's own texts: common/language.h (0: the user's language)
  u16 CodePage;  // of the texts above; 0: not recorded (the system's ANSI code page)
};

extern TSetupRec Settings;

// The name=folder lines of Settings.FolderMap, filled by ReadDataBlock.
extern TextList FolderMap;

// Set by ReadDataBlock when a text claims more bytes than the file holds: the
// block is damaged, and the fields behind that text kept their start values.
extern bool DataBlockDamaged;
// Set by ReadDataBlock when the block carries our builder's check value and
// fails it: the package is damaged and must not be installed.
extern bool DataBlockCheckFailed;

// Every field 0 or empty, except a blue-to-black gradient and a caption bar.
void SetStartValues();

// Reads the data block of the package open in file into Settings and
// FolderMap. Returns where the search for the main archive begins (0 when the
// file holds no data block).
i32 ReadDataBlock(FileHandle file);
// Offset of the signature within the first DataBlock::kSearchLimit bytes, 0 when absent.
i32 LocateDataBlock(FileHandle file);
// One stored text (signed 32-bit length, then the bytes) from the current position.
Text ReadSettingString(FileHandle file);

#include "startup/settings.h"

#include <stdlib.h>
#include <string.h>

#include "archive/archive_file.h"
#include "startup/data_block_layout.h"
#include "startup/macros.h"
#include "startup/signature.h"
#include "startup/text_search.h"

TSetupRec Settings = {};  // constant-initialised: no start-up code
TextList FolderMap;
bool DataBlockDamaged;

namespace {

// Offsets and lengths in the file are signed 32-bit; a hostile block must not
// make their sum undefined.
i32 AddWrapping(i32 a, i32 b) { return (i32)((u32)a + (u32)b); }

// Bytes between the current position of ArchiveHandle and the end of the file.
i64 BytesLeft() {
  i64 size = FileSize(ArchiveHandle);
  i64 pos = FileSeek(ArchiveHandle, 0, SeekFromCurrent);
  return size < 0 || pos < 0 ? 0 : size - pos;
}

// A field is taken only when the read delivered all of its bytes; the others
// keep the values they had.
void TakeU8(const u8* block, i32 available, i32 offset, u8& field) {
  if (offset + 1 <= available) field = block[offset];
}
void TakeI32(const u8* block, i32 available, i32 offset, i32& field) {
  if (offset + 4 <= available) field = (i32)GetLe32(block + offset);
}
void TakeU32(const u8* block, i32 available, i32 offset, u32& field) {
  if (offset + 4 <= available) field = GetLe32(block + offset);
}

void ReadFixedPart() {
  using namespace DataBlock;
  u8 block[kFixedPartLength];
  i32 got = FileRead(ArchiveHandle, block + kBlockLength, kFixedPartLength - kBlockLength);
  i32 available = kBlockLength + (got > 0 ? got : 0);
  TSetupRec& s = Settings;
  TakeI32(block, available, kBlockLength, s.BlockLength);
  TakeU8(block, available, kBitmapTiled, s.BitmapTiled);
  TakeI32(block, available, kPictureArchive, s.PictureArchive);
  TakeU8(block, available, kEffectsEnabled, s.EffectsEnabled);
  TakeI32(block, available, kTitleEffect, s.TitleEffect);
  TakeI32(block, available, kTitleEffectDelay, s.TitleEffectDelay);
  TakeI32(block, available, kTitleEffectBatch, s.TitleEffectBatch);
  TakeI32(block, available, kTitleEffectCell, s.TitleEffectCell);
  TakeI32(block, available, kBitmapEffect, s.BitmapEffect);
  TakeI32(block, available, kBitmapEffectDelay, s.BitmapEffectDelay);
  TakeI32(block, available, kBitmapEffectBatch, s.BitmapEffectBatch);
  TakeI32(block, available, kBitmapEffectCell, s.BitmapEffectCell);
  TakeI32(block, available, kBitmapPosition, s.BitmapPosition);
  TakeI32(block, available, kBitmapOffsetX, s.BitmapOffsetX);
  TakeI32(block, available, kBitmapOffsetY, s.BitmapOffsetY);
  TakeI32(block, available, kBackgroundColor, s.BackgroundColor);
  TakeI32(block, available, kGradientTop, s.GradientTop);
  TakeI32(block, available, kGradientBottom, s.GradientBottom);
  TakeU8(block, available, kGradientEnabled, s.GradientEnabled);
  TakeU8(block, available, kBackgroundCaption, s.BackgroundCaption);
  TakeU8(block, available, kAgreementMode, s.AgreementMode);
  TakeU8(block, available, kOverwritePolicy, s.OverwritePolicy);
}

// Reads the next text into field unless an earlier text was damaged.
void ReadText(Text& field) {
  if (DataBlockDamaged) return;
  field = ReadSettingString();
}

void ReadTexts() {
  TSetupRec& s = Settings;
  ReadText(s.OpenAfterInstall);
  s.OpenAfterInstall = ExpandMacros(s.OpenAfterInstall);
  ReadText(s.LaunchProgram);
  s.LaunchProgram = ExpandMacros(s.LaunchProgram);
  ReadText(s.AgreementText);
  ReadText(s.GroupName);
  ReadText(s.ProductName);
  ReadText(s.BackgroundTitle);
  ReadText(s.ReservedText1);
  ReadText(s.ReservedText2);
  ReadText(s.DefaultDir);
  s.DefaultDir = ExpandMacros(s.DefaultDir);
  ReadText(s.FolderMap);
  ReadText(s.UninstallCommand);
  ReadText(s.RegistryEntries);
  ReadText(s.PostInstallCommand);
  ReadText(s.TitleFont);
}

void ReadFontPartAndVersion() {
  const i32 kLength = DataBlock::kFontPartLength + 4;
  u8 part[kLength];
  i32 available = FileRead(ArchiveHandle, part, kLength);
  TSetupRec& s = Settings;
  TakeI32(part, available, 0, s.TitleFontSize);
  TakeU32(part, available, 4, s.TitleFontStyle);
  TakeI32(part, available, 8, s.TitleColor);
  TakeU8(part, available, 12, s.ShowBanner);
  TakeU8(part, available, 13, s.TextShadow);
  TakeU32(part, available, 14, s.Version);
}

void ReadVersionTails() {
  TSetupRec& s = Settings;
  if (!DataBlock::HasTailA(s.Version)) {
    // Older blocks end before the version field: its four bytes belong to what follows.
    s.Version = 0;
    s.WaitForPostInstall = 0;
    s.OsFlags = 0xFFFF;
    s.ReservedValue = 0;
    s.ReservedText3.Clear();
    s.TempRunCommand.Clear();
    SeekArchive(-4, SeekFromCurrent);
    return;
  }
  u8 tail[9];
  i32 available = FileRead(ArchiveHandle, tail, 9);
  TakeU8(tail, available, 0, s.WaitForPostInstall);
  TakeU32(tail, available, 1, s.OsFlags);
  TakeI32(tail, available, 5, s.ReservedValue);
  ReadText(s.ReservedText3);
  if (DataBlock::HasTailB(s.Version)) ReadText(s.TempRunCommand);
}

}  // namespace

void SetStartValues() {
  TSetupRec& s = Settings;
  memset(s.Signature, 0, sizeof s.Signature);
  s.BlockLength = 0;
  s.BitmapTiled = 0;
  s.PictureArchive = 0;
  s.EffectsEnabled = 0;
  s.TitleEffect = s.TitleEffectDelay = s.TitleEffectBatch = s.TitleEffectCell = 0;
  s.BitmapEffect = s.BitmapEffectDelay = s.BitmapEffectBatch = s.BitmapEffectCell = 0;
  s.BitmapPosition = s.BitmapOffsetX = s.BitmapOffsetY = 0;
  s.BackgroundColor = 0;
  s.GradientTop = 0x02FF0000;     // palette-relative pure blue
  s.GradientBottom = 0x02000000;  // palette-relative black
  s.GradientEnabled = 1;
  s.BackgroundCaption = 1;
  s.AgreementMode = 0;
  s.OverwritePolicy = 0;
  Text* texts[] = {&s.OpenAfterInstall, &s.LaunchProgram, &s.AgreementText, &s.GroupName,
                   &s.ProductName, &s.BackgroundTitle, &s.ReservedText1, &s.ReservedText2,
                   &s.DefaultDir, &s.FolderMap, &s.UninstallCommand, &s.RegistryEntries,
                   &s.PostInstallCommand, &s.TitleFont, &s.ReservedText3, &s.TempRunCommand};
  for (Text* t : texts) t->Clear();
  s.TitleFontSize = 0;
  s.TitleFontStyle = 0;
  s.TitleColor = 0;
  s.ShowBanner = s.TextShadow = 0;
  s.Version = 0;
  s.WaitForPostInstall = 0;
  s.OsFlags = 0;
  s.ReservedValue = 0;
}

i32 LocateDataBlock() {
  i64 size = FileSize(ArchiveHandle);
  if (size < 0) return 0;
  SeekArchive(0, SeekFromStart);
  i32 n = size < DataBlock::kSearchLimit ? (i32)size : DataBlock::kSearchLimit;
  u8* buffer = (u8*)malloc(n > 0 ? (size_t)n : 1);
  if (!buffer) return 0;
  i32 got = FileRead(ArchiveHandle, buffer, n);
  i32 found = FindPattern(buffer, DataBlockSignature(), got);
  free(buffer);
  return found < 0 ? 0 : found;
}

Text ReadSettingString() {
  u8 raw[4];
  if (FileRead(ArchiveHandle, raw, 4) < 4) return Text();
  i32 length = (i32)GetLe32(raw);
  if (length <= 0) return Text();
  // A length beyond the end of the file can only come from a damaged block;
  // trusting it would allocate whatever the length claims.
  if (length > BytesLeft()) {
    DataBlockDamaged = true;
    return Text();
  }
  Text text;
  if (!text.Resize(length)) {
    DataBlockDamaged = true;
    return Text();
  }
  text.Resize(FileRead(ArchiveHandle, text.Data(), length));
  return text;
}

i32 ReadDataBlock() {
  SetStartValues();
  FolderMap.Clear();
  DataBlockDamaged = false;
  i32 pos = LocateDataBlock();
  i32 result = pos;

  SeekArchive(pos, SeekFromStart);
  u8 signature[DataBlock::kSignatureLength];
  i32 got = FileRead(ArchiveHandle, signature, DataBlock::kSignatureLength);
  if (got > 0) memcpy(Settings.Signature, signature, (size_t)got);
  Text expected = DataBlockSignature();
  if (got < DataBlock::kSignatureLength || memcmp(signature, expected.c_str(), (size_t)got) != 0)
    return result;

  ReadFixedPart();
  result = AddWrapping(pos, Settings.BlockLength);
  ReadTexts();
  if (!DataBlockDamaged) {
    ReadFontPartAndVersion();
    ReadVersionTails();
  }

  FolderMap.SetLines(Settings.FolderMap.c_str(), Settings.FolderMap.Length());
  if (Settings.PictureArchive > 0) {
    result = AddWrapping(result, Settings.PictureArchive);
    Settings.PictureArchive = AddWrapping(pos, Settings.BlockLength);
  }
  return result;
}

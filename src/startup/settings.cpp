#include "startup/settings.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "platform/file_io.h"
#include "startup/block_extension.h"
#include "startup/data_block_layout.h"
#include "startup/macros.h"
#include "startup/signature.h"
#include "startup/text_search.h"

TSetupRec Settings = {};  // constant-initialised: no start-up code
TextList FolderMap;
bool DataBlockDamaged;
bool DataBlockCheckFailed;

namespace {

// Offsets and lengths in the file are signed 32-bit; a hostile block must not
// make their sum undefined.
i32 AddWrapping(i32 a, i32 b) { return (i32)((u32)a + (u32)b); }

// Bytes between the file's current position and its end.
i64 BytesLeft(FileHandle file) {
  i64 size = FileSize(file);
  i64 pos = FileSeek(file, 0, SeekFromCurrent);
  return size < 0 || pos < 0 ? 0 : size - pos;
}

// A number of the block: where it lies in a part of the block, its width
// (1 or 4 bytes, little-endian) and the field of Settings that takes it.
struct TNumberField {
  u8 Offset, Width;
  u16 Field;  // offsetof(TSetupRec, ...)
};

const TNumberField kFixedPart[] = {
    {DataBlock::kBlockLength, 4, offsetof(TSetupRec, BlockLength)},
    {DataBlock::kBitmapTiled, 1, offsetof(TSetupRec, BitmapTiled)},
    {DataBlock::kPictureArchive, 4, offsetof(TSetupRec, PictureArchive)},
    {DataBlock::kEffectsEnabled, 1, offsetof(TSetupRec, EffectsEnabled)},
    {DataBlock::kTitleEffect, 4, offsetof(TSetupRec, TitleEffect)},
    {DataBlock::kTitleEffectDelay, 4, offsetof(TSetupRec, TitleEffectDelay)},
    {DataBlock::kTitleEffectBatch, 4, offsetof(TSetupRec, TitleEffectBatch)},
    {DataBlock::kTitleEffectCell, 4, offsetof(TSetupRec, TitleEffectCell)},
    {DataBlock::kBitmapEffect, 4, offsetof(TSetupRec, BitmapEffect)},
    {DataBlock::kBitmapEffectDelay, 4, offsetof(TSetupRec, BitmapEffectDelay)},
    {DataBlock::kBitmapEffectBatch, 4, offsetof(TSetupRec, BitmapEffectBatch)},
    {DataBlock::kBitmapEffectCell, 4, offsetof(TSetupRec, BitmapEffectCell)},
    {DataBlock::kBitmapPosition, 4, offsetof(TSetupRec, BitmapPosition)},
    {DataBlock::kBitmapOffsetX, 4, offsetof(TSetupRec, BitmapOffsetX)},
    {DataBlock::kBitmapOffsetY, 4, offsetof(TSetupRec, BitmapOffsetY)},
    {DataBlock::kBackgroundColor, 4, offsetof(TSetupRec, BackgroundColor)},
    {DataBlock::kGradientTop, 4, offsetof(TSetupRec, GradientTop)},
    {DataBlock::kGradientBottom, 4, offsetof(TSetupRec, GradientBottom)},
    {DataBlock::kGradientEnabled, 1, offsetof(TSetupRec, GradientEnabled)},
    {DataBlock::kBackgroundCaption, 1, offsetof(TSetupRec, BackgroundCaption)},
    {DataBlock::kAgreementMode, 1, offsetof(TSetupRec, AgreementMode)},
    {DataBlock::kOverwritePolicy, 1, offsetof(TSetupRec, OverwritePolicy)},
};

// After the texts: the title font, the version, and version tail A's numbers.
const TNumberField kFontPart[] = {
    {0, 4, offsetof(TSetupRec, TitleFontSize)},
    {4, 4, offsetof(TSetupRec, TitleFontStyle)},
    {8, 4, offsetof(TSetupRec, TitleColor)},
    {12, 1, offsetof(TSetupRec, ShowBanner)},
    {13, 1, offsetof(TSetupRec, TextShadow)},
    {14, 4, offsetof(TSetupRec, Version)},
};
const TNumberField kTailA[] = {
    {0, 1, offsetof(TSetupRec, WaitForPostInstall)},
    {1, 4, offsetof(TSetupRec, OsFlags)},
    {5, 4, offsetof(TSetupRec, ReservedValue)},
};

template <size_t N>
constexpr i32 Count(const TNumberField (&)[N]) {
  return (i32)N;
}

// A field is taken only when the read delivered all of its bytes; the others
// keep the values they had. One loop over a table instead of a test and a
// store per field: 0.3 KB less of the stub.
void TakeNumbers(const u8* part, i32 available, const TNumberField* fields, i32 count) {
  for (const TNumberField* f = fields; f < fields + count; f++) {
    if (f->Offset + f->Width > available) continue;
    u8* field = (u8*)&Settings + f->Field;
    if (f->Width == 1) {
      *field = part[f->Offset];
    } else {
      u32 value = GetLe32(part + f->Offset);
      memcpy(field, &value, 4);
    }
  }
}

void ReadFixedPart(FileHandle file) {
  u8 block[DataBlock::kFixedPartLength];
  const i32 kBlockLength = DataBlock::kBlockLength;
  i32 got = FileRead(file, block + kBlockLength, DataBlock::kFixedPartLength - kBlockLength);
  TakeNumbers(block, kBlockLength + (got > 0 ? got : 0), kFixedPart, Count(kFixedPart));
}

// Reads the next text into field unless an earlier text was damaged.
void ReadText(FileHandle file, Text& field) {
  if (DataBlockDamaged) return;
  field = ReadSettingString(file);
}

// The texts in the order they are stored; the three that may hold macros are
// expanded as soon as they are read.
struct TTextField {
  Text TSetupRec::*Field;
  bool Expanded;
};
const TTextField kTexts[DataBlock::kTextCount] = {
    {&TSetupRec::OpenAfterInstall, true}, {&TSetupRec::LaunchProgram, true},
    {&TSetupRec::AgreementText, false},   {&TSetupRec::GroupName, false},
    {&TSetupRec::ProductName, false},     {&TSetupRec::BackgroundTitle, false},
    {&TSetupRec::ReservedText1, false},   {&TSetupRec::ReservedText2, false},
    {&TSetupRec::DefaultDir, true},       {&TSetupRec::FolderMap, false},
    {&TSetupRec::UninstallCommand, false}, {&TSetupRec::RegistryEntries, false},
    {&TSetupRec::PostInstallCommand, false}, {&TSetupRec::TitleFont, false},
};

void ReadTexts(FileHandle file) {
  for (const TTextField& t : kTexts) {
    Text& field = Settings.*t.Field;
    ReadText(file, field);
    if (t.Expanded) field = ExpandMacros(field, Text());  // no folder chosen yet
  }
}

void ZeroNumbers(const TNumberField* fields, i32 count) {
  for (const TNumberField* f = fields; f < fields + count; f++) memset((u8*)&Settings + f->Field, 0, f->Width);
}

void ReadFontPartAndVersion(FileHandle file) {
  u8 part[DataBlock::kFontPartLength + 4];
  TakeNumbers(part, FileRead(file, part, sizeof part), kFontPart, Count(kFontPart));
}

void ReadVersionTails(FileHandle file) {
  TSetupRec& s = Settings;
  if (!DataBlock::HasTailA(s.Version)) {
    // Older blocks end before the version field: its four bytes belong to what follows.
    s.Version = 0;
    s.WaitForPostInstall = 0;
    s.OsFlags = 0xFFFF;
    s.ReservedValue = 0;
    s.ReservedText3.Clear();
    s.TempRunCommand.Clear();
    FileSeek(file, -4, SeekFromCurrent);
    return;
  }
  u8 tail[9];
  TakeNumbers(tail, FileRead(file, tail, sizeof tail), kTailA, Count(kTailA));
  ReadText(file, s.ReservedText3);
  if (DataBlock::HasTailB(s.Version)) ReadText(file, s.TempRunCommand);
}

}  // namespace

void SetStartValues() {
  TSetupRec& s = Settings;
  memset(s.Signature, 0, sizeof s.Signature);
  ZeroNumbers(kFixedPart, Count(kFixedPart));
  ZeroNumbers(kFontPart, Count(kFontPart));
  ZeroNumbers(kTailA, Count(kTailA));
  s.GradientTop = 0x02FF0000;     // palette-relative pure blue
  s.GradientBottom = 0x02000000;  // palette-relative black
  s.GradientEnabled = 1;
  s.BackgroundCaption = 1;
  for (const TTextField& t : kTexts) (s.*t.Field).Clear();
  s.ReservedText3.Clear();
  s.TempRunCommand.Clear();
  s.KeepOnFailure = 0;
  s.ProductId.Clear();
  s.KeepObsolete = 0;
  s.Language = 0;
  s.CodePage = 0;
}

i32 LocateDataBlock(FileHandle file) {
  i64 size = FileSize(file);
  if (size < 0) return 0;
  FileSeek(file, 0, SeekFromStart);
  i32 n = size < DataBlock::kSearchLimit ? (i32)size : DataBlock::kSearchLimit;
  u8* buffer = (u8*)malloc(n > 0 ? (size_t)n : 1);
  if (!buffer) return 0;
  i32 got = FileRead(file, buffer, n);
  i32 found = FindPattern(buffer, DataBlockSignature(), got);
  free(buffer);
  return found < 0 ? 0 : found;
}

Text ReadSettingString(FileHandle file) {
  u8 raw[4];
  if (FileRead(file, raw, 4) < 4) return Text();
  i32 length = (i32)GetLe32(raw);
  if (length <= 0) return Text();
  // A length beyond the end of the file can only come from a damaged block;
  // trusting it would allocate whatever the length claims.
  if (length > BytesLeft(file)) {
    DataBlockDamaged = true;
    return Text();
  }
  Text text;
  if (!text.Resize(length)) {
    DataBlockDamaged = true;
    return Text();
  }
  text.Resize(FileRead(file, text.Data(), length));
  return text;
}

i32 ReadDataBlock(FileHandle file) {
  SetStartValues();
  FolderMap.Clear();
  DataBlockDamaged = false;
  DataBlockCheckFailed = false;
  i32 pos = LocateDataBlock(file);
  i32 result = pos;

  FileSeek(file, pos, SeekFromStart);
  u8 signature[DataBlock::kSignatureLength];
  i32 got = FileRead(file, signature, DataBlock::kSignatureLength);
  if (got > 0) memcpy(Settings.Signature, signature, (size_t)got);
  Text expected = DataBlockSignature();
  if (got < DataBlock::kSignatureLength || memcmp(signature, expected.c_str(), (size_t)got) != 0)
    return result;

  ReadFixedPart(file);
  result = AddWrapping(pos, Settings.BlockLength);
  ReadTexts(file);
  if (!DataBlockDamaged) {
    ReadFontPartAndVersion(file);
    ReadVersionTails(file);
  }
  // The reader leaves the file where the block's fields end, as before the
  // extension existed.
  i64 fieldsEnd = FileSeek(file, 0, SeekFromCurrent);
  TBlockExtension extension = ReadBlockExtension(file, pos, Settings.BlockLength, fieldsEnd);
  FileSeek(file, fieldsEnd, SeekFromStart);
  DataBlockCheckFailed = extension.State == ExtensionDamaged;
  Settings.KeepOnFailure = extension.KeepOnFailure;
  Settings.ProductId = extension.ProductId;
  Settings.KeepObsolete = extension.KeepObsolete;
  Settings.Language = extension.Language;
  Settings.CodePage = extension.CodePage;

  FolderMap.SetLines(Settings.FolderMap.c_str(), Settings.FolderMap.Length());
  if (Settings.PictureArchive > 0) {
    result = AddWrapping(result, Settings.PictureArchive);
    Settings.PictureArchive = AddWrapping(pos, Settings.BlockLength);
  }
  return result;
}

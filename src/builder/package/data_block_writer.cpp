/*
 * Serialises a TSetupRec into the data block the stub reads: a zero-filled fixed part with the
 * signature and numeric settings at DataBlock offsets, then length-prefixed texts and trailing
 * numbers, an optional version-dependent tail, and a closing extension of tagged records with a
 * CRC trailer. BlockBytes appends little-endian values to one vector. WriteFixedPart must run
 * first because it assigns the vector from scratch. AppendExtension must run last because it
 * patches BlockLength and checksums every byte before its trailer.
 */
#include "builder/package/data_block_writer.h"

#include <string.h>

#include "common/crc32.h"
#include "startup/data_block_layout.h"

// The array holds the signature and its terminating zero; only kSignatureLength bytes of it are
// copied into the block.
const char kDataBlockSignature[7] = "Qx7!dB";

namespace {

// Appends values in call order to one growing byte vector; 32-bit numbers go in little-endian
// through PutLe32.
class BlockBytes {
 public:
  void Byte(u8 v) { bytes_.push_back(v); }
  void Int(u32 v) {
    u8 le[4];
    PutLe32(le, v);
    bytes_.insert(bytes_.end(), le, le + 4);
  }
  // A text is stored as its 32-bit length followed by its bytes with no terminator; a 3-byte text
  // becomes 03 00 00 00 and then the three bytes.
  void String(const Text& text) {
    Int((u32)text.Length());
    bytes_.insert(bytes_.end(), text.c_str(), text.c_str() + text.Length());
  }
  std::vector<u8>& Bytes() { return bytes_; }

 private:
  std::vector<u8> bytes_;
};

// Offsets 0 to 88, with the reserved bytes left zero.
void WriteFixedPart(const TSetupRec& s, std::vector<u8>& block) {
  using namespace DataBlock;
  // assign both sizes and zeroes the block, so every offset not written below reads as 0 and any
  // earlier contents of block are discarded.
  block.assign(kFixedPartLength, 0);
  u8* b = block.data();
  memcpy(b, kDataBlockSignature, kSignatureLength);
  b[kBitmapTiled] = s.BitmapTiled;
  PutLe32(b + kPictureArchive, (u32)s.PictureArchive);
  b[kEffectsEnabled] = s.EffectsEnabled;
  // Each row pairs a DataBlock offset with the value stored there as a 32-bit little-endian
  // number; the u32 cast keeps the bit pattern of negative values.
  const i32 numbers[][2] = {
      {kTitleEffect, s.TitleEffect},         {kTitleEffectDelay, s.TitleEffectDelay},
      {kTitleEffectBatch, s.TitleEffectBatch}, {kTitleEffectCell, s.TitleEffectCell},
      {kBitmapEffect, s.BitmapEffect},       {kBitmapEffectDelay, s.BitmapEffectDelay},
      {kBitmapEffectBatch, s.BitmapEffectBatch}, {kBitmapEffectCell, s.BitmapEffectCell},
      {kBitmapPosition, s.BitmapPosition},   {kBitmapOffsetX, s.BitmapOffsetX},
      {kBitmapOffsetY, s.BitmapOffsetY},     {kBackgroundColor, s.BackgroundColor},
      {kGradientTop, s.GradientTop},         {kGradientBottom, s.GradientBottom},
  };
  for (const auto& n : numbers) PutLe32(b + n[0], (u32)n[1]);
  b[kGradientEnabled] = s.GradientEnabled;
  b[kBackgroundCaption] = s.BackgroundCaption;
  b[kAgreementMode] = s.AgreementMode;
  b[kOverwritePolicy] = s.OverwritePolicy;
}

// The extension closes the block: its records, then the check value over
// everything before it (BlockLength included, so it is set first).
void AppendExtension(const TSetupRec& s, std::vector<u8>& block) {
  using namespace DataBlock;
  // start marks where the extension begins, so extensionLength below can span from the opening
  // mark to the block's end.
  size_t start = block.size();
  block.insert(block.end(), kExtensionMark, kExtensionMark + kExtensionMarkLength);
  // Each record is a tag, a 16-bit little-endian length and that many bytes; CodePage is two
  // bytes, low first, so 936 (0x03A8) is written A8 03.
  const u8 records[] = {kTagOnFailure, 1, 0, s.KeepOnFailure,
                        kTagLanguage,  1, 0, s.Language,
                        kTagCodePage,  2, 0, (u8)s.CodePage, (u8)(s.CodePage >> 8)};
  block.insert(block.end(), records, records + sizeof records);
  // The product id record appears only when the id is not empty.
  if (!s.ProductId.Empty()) {
    const u8 id[] = {kTagProductId, (u8)s.ProductId.Length(), (u8)(s.ProductId.Length() >> 8)};
    block.insert(block.end(), id, id + sizeof id);
    block.insert(block.end(), s.ProductId.c_str(), s.ProductId.c_str() + s.ProductId.Length());
  }
  // The keep-obsolete record is written only when the flag is set, as a one-byte record holding 1.
  if (s.KeepObsolete) {
    const u8 keep[] = {kTagKeepObsolete, 1, 0, 1};
    block.insert(block.end(), keep, keep + sizeof keep);
  }
  // Both lengths count the trailer not yet appended: extensionLength spans the mark, the records
  // and the trailer, and BlockLength is the block's final size.
  u32 extensionLength = (u32)(block.size() - start) + kExtensionTrailerLength;
  PutLe32(block.data() + kBlockLength, (u32)block.size() + kExtensionTrailerLength);
  // The register starts at all ones and is stored exactly as UpdateCrc leaves it.
  u32 reg = 0xFFFFFFFF;
  UpdateCrc(block.data(), (i32)block.size(), reg);
  u8 trailer[kExtensionTrailerLength];
  PutLe32(trailer, reg);
  // The trailer holds the CRC, the extension length and the mark once more, so the mark both opens
  // and closes the extension.
  PutLe32(trailer + 4, extensionLength);
  memcpy(trailer + 8, kExtensionMark, kExtensionMarkLength);
  block.insert(block.end(), trailer, trailer + sizeof trailer);
}

// Any layout but V26 gets version 2.50; WriteDataBlock calls this only when the layout is not
// None.
u32 VersionOf(BlockLayout layout) {
  return layout == BlockLayout::V26 ? DataBlock::MakeVersion(2, 6) : DataBlock::MakeVersion(2, 50);
}

}  // namespace

// The texts follow the fixed part in a fixed order, and the static_assert stops the build if the
// list and kTextCount disagree.
std::vector<u8> WriteDataBlock(const TSetupRec& s, BlockLayout layout) {
  BlockBytes out;
  WriteFixedPart(s, out.Bytes());
  const Text* texts[] = {&s.OpenAfterInstall, &s.LaunchProgram, &s.AgreementText, &s.GroupName,
                         &s.ProductName,      &s.BackgroundTitle, &s.ReservedText1, &s.ReservedText2,
                         &s.DefaultDir,       &s.FolderMap,     &s.UninstallCommand, &s.RegistryEntries,
                         &s.PostInstallCommand, &s.TitleFont};
  static_assert(sizeof texts / sizeof texts[0] == DataBlock::kTextCount, "one entry per stored text");
  for (const Text* text : texts) out.String(*text);
  out.Int((u32)s.TitleFontSize);
  out.Int(s.TitleFontStyle);
  out.Int((u32)s.TitleColor);
  out.Byte(s.ShowBanner);
  out.Byte(s.TextShadow);
  // With layout None neither a version nor a tail is written, so the block goes straight from
  // TextShadow to the extension; otherwise HasTailA and HasTailB decide from the version which
  // extra fields follow.
  if (layout != BlockLayout::None) {
    u32 version = VersionOf(layout);
    out.Int(version);
    if (DataBlock::HasTailA(version)) {
      out.Byte(s.WaitForPostInstall);
      out.Int(s.OsFlags);
      out.Int((u32)s.ReservedValue);
      out.String(s.ReservedText3);
    }
    if (DataBlock::HasTailB(version)) out.String(s.TempRunCommand);
  }
  // block refers to out's own vector, so AppendExtension extends it in place before it is
  // returned.
  std::vector<u8>& block = out.Bytes();
  AppendExtension(s, block);
  return block;
}

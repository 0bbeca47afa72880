/*
 * Serializes archive headers into byte vectors. Each header starts with a 7-byte prefix (CRC and
 * size left zero, then type and flags), takes its fields little-endian, and is completed by
 * SealHeader. Main, end and file headers share this pattern.
 */
#include "builder/archive/block_headers.h"

#include <cstring>

#include "archive/archive_end.h"
#include "builder/archive/crc_helpers.h"
#include "common/sha256.h"

using namespace ArchiveFormat;

namespace {

void Put16(std::vector<u8>& out, u16 v) {
  u8 le[2];
  PutLe16(le, v);
  out.insert(out.end(), le, le + 2);
}
void Put32(std::vector<u8>& out, u32 v) {
  u8 le[4];
  PutLe32(le, v);
  out.insert(out.end(), le, le + 4);
}
void Put64(std::vector<u8>& out, u64 v) {
  Put32(out, (u32)v);
  // The low dword is written first, so the 64-bit value is little-endian as a whole.
  Put32(out, (u32)(v >> 32));
}

std::vector<u8> Prefix(u8 type, u16 flags) {
  std::vector<u8> header(4, 0);  // HeadCrc and HeadSize come last
  header.push_back(type);
  Put16(header, flags);
  return header;
}

}  // namespace

void SealHeader(std::vector<u8>& header) {
  // HeadSize counts from the type byte to the end. For example, an end block of 7 + 4 + 8 = 19
  // bytes has HeadSize 15. The CRC covers those same bytes and keeps the register's low 16 bits.
  u16 size = (u16)(header.size() - 4);
  PutLe16(header.data() + 2, size);
  PutLe16(header.data(), (u16)CrcOf(header.data() + 4, size));
}

std::vector<u8> EncodeMainHeader(u16 flags, bool pictureMarker, bool endBlock, u16 volumeNumber,
                                 u16 volumeCount, const u8* nextVolumeHash) {
  std::vector<u8> header = Prefix(kTypeMain, flags);
  const u8* marker = pictureMarker ? kSfxMarker : kMainMarker;
  header.insert(header.end(), marker, marker + kMarkerSize);
  // The extras tag and its flags word appear only when there is an end block or a volume number to
  // announce.
  if (endBlock || volumeNumber) {
    header.insert(header.end(), kExtrasTag, kExtrasTag + kExtrasTagSize);
    Put16(header, (u16)((endBlock ? ExtraEndBlock : 0) | (volumeNumber ? ExtraVolumeNumber : 0) |
                        (nextVolumeHash ? ExtraNextVolumeHash : 0)));
  }
  if (volumeNumber) {
    Put16(header, volumeNumber);
    Put16(header, volumeCount);
    const u8 none[kSha256Size] = {};
    // The last volume keeps the 32 hash bytes zeroed, so every volume's header has the same
    // layout.
    const u8* hash = nextVolumeHash ? nextVolumeHash : none;
    header.insert(header.end(), hash, hash + kSha256Size);
  }
  SealHeader(header);
  return header;
}

std::vector<u8> EncodeEndBlock(u32 entryCount, u64 archiveSize) {
  std::vector<u8> header = Prefix(kTypeEnd, 0);
  Put32(header, entryCount);
  Put64(header, archiveSize);
  SealHeader(header);
  return header;
}

std::vector<u8> EncodeFileHeader(const FileHeaderFields& f, bool narrow) {
  // FlagAddSize is always set. Narrow headers cut both sizes to 32 bits, so callers must check
  // that they fit.
  u16 flags = (u16)(FlagAddSize | f.extraFlags | (narrow ? 0 : FlagWideSizes));
  std::vector<u8> header = Prefix(narrow ? kTypeFile32 : kTypeFile, flags);
  if (narrow) {
    Put32(header, (u32)f.packedSize);
    Put32(header, (u32)f.size);
  } else {
    Put64(header, f.packedSize);
    Put64(header, f.size);
  }
  Put32(header, f.dosTime);
  Put32(header, f.attributes);
  Put32(header, f.crc);
  header.push_back(f.method);
  header.push_back(f.quality);
  Put16(header, f.methodParams);
  Put16(header, 0);  // reserved
  Put16(header, (u16)f.name.size());
  header.insert(header.end(), f.name.begin(), f.name.end());
  header.insert(header.end(), f.afterName.begin(), f.afterName.end());
  SealHeader(header);
  return header;
}

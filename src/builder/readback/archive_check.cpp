#include "builder/readback/archive_check.h"

#include <fmt/format.h>

#include <memory>

#include "archive/archive_reader.h"
#include "archive/block_header.h"
#include "archive/cipher.h"
#include "archive/error_code.h"
#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "builder/readback/package_reader.h"
#include "builder/readback/volume_report.h"
#include "builder/util/failure.h"
#include "decode/decoder.h"
#include "decode/format.h"
#include "extract/archive_source.h"
#include "startup/settings.h"

namespace fs = std::filesystem;

namespace {

// The dictionary the stub would allocate: the largest exponent of the
// compressed entries (a multi-volume archive always takes 12).
i32 DictExponentOf(const ArchiveWalk& walk) {
  if (walk.mainFlags & FlagMultiVolume) return 12;
  i32 n = 0;
  for (const ListedEntry& e : walk.entries) {
    i32 exponent = EntryDictExponent(e.method, e.methodParams);
    if (exponent > n) n = exponent;
  }
  return n;
}

struct EntryResult {
  u64 produced = 0;
  bool ok = false;
  std::string problem;
};

EntryResult DecodeEntry(TArchiveReader& reader, TDecoder& decoder, std::vector<u8>& buffer) {
  EntryResult r;
  const TBlockHeader& header = reader.Header;
  ArchiveSource source(reader);
  ResetCipher(reader);
  StartFile(decoder, header.Method(), header.OrigSize(), &source);
  i32 n;
  while (!reader.ErrorCode && (n = DecodeChunk(decoder, buffer.data(), (i32)buffer.size())) > 0) {
    r.produced += (u64)n;
    if (decoder.Error) reader.ErrorCode = decoder.Error;
  }
  if (decoder.Error && !reader.ErrorCode) reader.ErrorCode = decoder.Error;
  if (reader.ErrorCode)
    r.problem = fmt::format("error code {}", reader.ErrorCode);
  else if (r.produced != header.OrigSize())
    r.problem = fmt::format("{} bytes decoded, {} expected", r.produced, header.OrigSize());
  else if (decoder.FileCrcReg != header.FileCrc())
    r.problem = fmt::format("CRC {:08X}, {:08X} expected", decoder.FileCrcReg, header.FileCrc());
  r.ok = r.problem.empty();
  return r;
}

}  // namespace

bool ArchiveCheck::WrongPassword() const {
  if (!passwordGiven) return false;
  size_t encrypted = 0;
  for (const EntryCheck& e : entries) {
    // An empty file passes its check under any password.
    if (!e.encrypted || e.size == 0) continue;
    if (e.problem.empty()) return false;
    encrypted++;
  }
  return encrypted > 0;
}

size_t ArchiveCheck::Faults() const {
  size_t n = fault.empty() ? 0 : 1;
  for (const EntryCheck& e : entries) n += e.problem.empty() ? 0 : 1;
  return n;
}

namespace {

// One archive of the package: the main one, or the picture archive (whose
// main header carries the other marker).
ArchiveCheck CheckOneArchive(const fs::path& package, i32 archiveStart, bool pictureArchive,
                             const std::string& password) {
  ArchiveWalk walk = WalkArchive(package, archiveStart, pictureArchive);
  ArchiveCheck check;
  check.fault = walk.fault;
  check.passwordGiven = !password.empty();

  std::unique_ptr<TArchiveReader> owned(new TArchiveReader());
  TArchiveReader& reader = *owned;
  SetPassword(reader.Cipher, password.c_str());
  std::unique_ptr<TDecoder> decoder(new TDecoder());
  BeginDecoding(*decoder, DictExponentOf(walk));
  if (decoder->Error) Fail(package.string(), "", "no memory for the decoder's dictionary", "");
  SetPackagePath(reader, package);
  reader.AcceptSfxMarker = pictureArchive ? 1 : 0;
  VolumeReport volumes(reader);
  if (!OpenArchive(reader, true, archiveStart)) {
    EndDecoding(*decoder);
    Fail(package.string(), "", fmt::format("cannot open the archive (error code {})", reader.ErrorCode), "");
  }
  const TBlockHeader& header = reader.Header;
  std::vector<u8> buffer(kChunkSize);
  while (ReadHeader(reader)) {
    // The picture archive ends where the main archive's header follows it.
    if (!header.IsFile() && pictureArchive) break;
    if (!header.IsFile() || (header.FileAttr() & kFolderAttribute)) continue;
    EntryCheck entry;
    entry.name.assign(header.FileName(), header.NameSize());
    entry.encrypted = header.Has(FlagEncrypted);
    entry.method = header.Method();
    entry.size = header.OrigSize();
    if (entry.encrypted && password.empty()) {
      entry.problem = "encrypted; give the password with --password-file FILE";
      check.entries.push_back(entry);
      continue;
    }
    if (entry.encrypted) InitCipher(reader.Cipher);
    entry.problem = DecodeEntry(reader, *decoder, buffer).problem;
    if (entry.method == kMethodLzModes) entry.modesSeen = decoder->Modes.ModesSeen;
    check.entries.push_back(entry);
    // A wrong key turns the data into noise that may stop the decoder; the
    // walk goes on, since the next header does not depend on it.
    if (entry.encrypted && reader.ErrorCode != kErrRead) reader.ErrorCode = 0;
    if (reader.ErrorCode) break;  // the walk cannot go on behind a read or decoder error
  }
  WipeCipher(reader.Cipher);
  if (!volumes.fault.empty() && check.fault.empty()) check.fault = volumes.fault;
  if (reader.ErrorCode && check.fault.empty()) check.fault = WalkFault(reader, reader.BlockPos);
  CloseArchive(reader);
  EndDecoding(*decoder);
  return check;
}

}  // namespace

ArchiveCheck CheckArchive(const fs::path& package, const std::string& password) {
  PackageLayout layout = ReadPackageSettings(package);
  ArchiveCheck check;
  // The stub decodes the pictures before anything else: damage there is as
  // much a fault as in the files.
  if (Settings.PictureArchive > 0) {
    ArchiveCheck pictures = CheckOneArchive(package, Settings.PictureArchive, true, password);
    for (EntryCheck& e : pictures.entries) {
      e.name = "(picture) " + e.name;
      check.entries.push_back(e);
    }
    if (!pictures.fault.empty()) check.fault = "picture archive: " + pictures.fault;
  }
  ArchiveCheck main = CheckOneArchive(package, layout.archiveStart, false, password);
  check.entries.insert(check.entries.end(), main.entries.begin(), main.entries.end());
  if (check.fault.empty()) check.fault = main.fault;
  check.passwordGiven = main.passwordGiven;
  return check;
}

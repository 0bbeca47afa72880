#include "builder/readback/archive_check.h"

#include <fmt/format.h>

#include <memory>

#include "archive/archive_file.h"
#include "archive/block_header.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "builder/readback/package_reader.h"
#include "builder/util/failure.h"
#include "decode/cipher.h"
#include "decode/decoder.h"
#include "decode/format.h"
#include "extract/archive_source.h"

namespace fs = std::filesystem;

namespace {

// The dictionary the stub would allocate: the largest exponent of the
// compressed entries (a multi-volume archive always takes 12).
i32 DictExponentOf(const ArchiveWalk& walk) {
  if (walk.mainFlags & FlagMultiVolume) return 12;
  i32 n = 0;
  for (const ListedEntry& e : walk.entries) {
    i32 exponent = e.methodParams & kDictExponentMask;
    if ((e.method == kMethodLz || e.method == kMethodLzModes) && exponent > n) n = exponent;
  }
  return n;
}

struct EntryResult {
  u64 produced = 0;
  bool ok = false;
  std::string problem;
};

EntryResult DecodeEntry(TDecoder& decoder, std::vector<u8>& buffer) {
  EntryResult r;
  ArchiveSource source;
  ResetCipher();
  StartFile(decoder, Header.Method(), Header.OrigSize(), &source);
  i32 n;
  while (!ErrorCode && (n = DecodeChunk(decoder, buffer.data(), (i32)buffer.size())) > 0) {
    r.produced += (u64)n;
    if (decoder.Error) ErrorCode = decoder.Error;
  }
  if (decoder.Error && !ErrorCode) ErrorCode = decoder.Error;
  if (ErrorCode)
    r.problem = fmt::format("error code {}", ErrorCode);
  else if (r.produced != Header.OrigSize())
    r.problem = fmt::format("{} bytes decoded, {} expected", r.produced, Header.OrigSize());
  else if (decoder.FileCrcReg != Header.FileCrc())
    r.problem = fmt::format("CRC {:08X}, {:08X} expected", decoder.FileCrcReg, Header.FileCrc());
  r.ok = r.problem.empty();
  return r;
}

}  // namespace

size_t ArchiveCheck::Faults() const {
  size_t n = fault.empty() ? 0 : 1;
  for (const EntryCheck& e : entries) n += e.problem.empty() ? 0 : 1;
  return n;
}

ArchiveCheck CheckArchive(const fs::path& package) {
  PackageLayout layout = ReadPackageSettings(package);
  ArchiveWalk walk = WalkArchive(package, layout.archiveStart);
  ArchiveCheck check;
  check.fault = walk.fault;

  ErrorCode = 0;
  std::unique_ptr<TDecoder> decoder(new TDecoder());
  BeginDecoding(*decoder, DictExponentOf(walk));
  if (decoder->Error) Fail(package.string(), "", "no memory for the decoder's dictionary", "");
  SetVolumePath(package);
  if (!OpenArchive(true, layout.archiveStart)) {
    EndDecoding(*decoder);
    Fail(package.string(), "", fmt::format("cannot open the archive (error code {})", ErrorCode), "");
  }
  std::vector<u8> buffer(kChunkSize);
  while (ReadHeader()) {
    if (!Header.IsFile() || (Header.FileAttr() & kFolderAttribute)) continue;
    EntryCheck entry;
    entry.name.assign(Header.FileName(), Header.NameSize());
    entry.problem = DecodeEntry(*decoder, buffer).problem;
    check.entries.push_back(entry);
    if (ErrorCode) break;  // the walk cannot go on behind a read or decoder error
  }
  if (ErrorCode && check.fault.empty()) check.fault = fmt::format("stopped with error code {}", ErrorCode);
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  EndDecoding(*decoder);
  ErrorCode = 0;
  return check;
}

#include "builder/archive/archive_writer.h"

#include <fstream>

#include <fmt/format.h>

#include "builder/archive/crc_helpers.h"
#include "builder/util/failure.h"

using namespace ArchiveFormat;

ArchiveWriter::ArchiveWriter(std::ostream& out, const ArchiveOptions& options)
    : out_(out), options_(options) {
  if (options_.method != 0)
    Fail("", "method", fmt::format("method {} is not available in this build", options_.method),
         "use method 0 (stored)");
  std::vector<u8> main = EncodeMainHeader(options_.solid ? kFlagSolid : 0);
  Put(main.data(), main.size());
}

void ArchiveWriter::Put(const void* data, size_t count) {
  out_.write((const char*)data, (std::streamsize)count);
  if (!out_) Fail("", "", "cannot write the package", "check the free space of the output folder");
}

FileHeaderFields ArchiveWriter::FieldsFor(const EntryInfo& entry) const {
  if (entry.name.size() > kMaxNameBytes)
    Fail(entry.name.substr(0, 60) + "...", "", "the entry name is too long",
         fmt::format("names may have at most {} bytes", kMaxNameBytes));
  FileHeaderFields fields;
  fields.name = entry.name;
  fields.dosTime = entry.dosTime;
  fields.attributes = entry.attributes;
  fields.methodParams = (u16)(options_.dictExponent & 15);
  return fields;
}

void ArchiveWriter::AddFolder(const EntryInfo& entry) {
  FileHeaderFields fields = FieldsFor(entry);
  fields.attributes |= kAttrFolder;
  WriteEntry(fields, {});
}

void ArchiveWriter::AddBytes(const EntryInfo& entry, const std::vector<u8>& data) {
  FileHeaderFields fields = FieldsFor(entry);
  WriteEntry(fields, data);
}

void ArchiveWriter::WriteEntry(FileHeaderFields& fields, const std::vector<u8>& data) {
  fields.size = fields.packedSize = data.size();
  fields.crc = CrcOf(data.data(), data.size());
  if (options_.narrowHeaders && data.size() > 0xFFFFFFFFu)
    Fail(fields.name, "", "the entry is too large for 32-bit headers", "use the 64-bit header layout");
  std::vector<u8> header = EncodeFileHeader(fields, options_.narrowHeaders);
  Put(header.data(), header.size());
  Put(data.data(), data.size());
}

void ArchiveWriter::AddFile(const EntryInfo& entry, const std::filesystem::path& source,
                            const Progress& progress) {
  WriteStoredStream(entry, source, progress);
}

// Stored data is copied in pieces: the header is written first with the size
// the file has now and completed (CRC, actual size) once the copy is done.
void ArchiveWriter::WriteStoredStream(const EntryInfo& entry, const std::filesystem::path& source,
                                      const Progress& progress) {
  std::ifstream in(source, std::ios::binary);
  if (!in) Fail(source.string(), "", "cannot read the file", "check its permissions");
  FileHeaderFields fields = FieldsFor(entry);
  std::streampos headerPos = out_.tellp();
  std::vector<u8> header = EncodeFileHeader(fields, options_.narrowHeaders);
  Put(header.data(), header.size());

  std::vector<char> piece(1 << 16);
  u64 total = 0;
  u32 crc = 0xFFFFFFFFu;
  while (in) {
    in.read(piece.data(), (std::streamsize)piece.size());
    size_t got = (size_t)in.gcount();
    if (got == 0) break;
    UpdateCrcLarge(piece.data(), got, crc);
    Put(piece.data(), got);
    total += got;
    if (progress) progress(got);
  }
  if (in.bad()) Fail(source.string(), "", "reading the file failed", "check the disk");
  if (options_.narrowHeaders && total > 0xFFFFFFFFu)
    Fail(source.string(), "", "the file is too large for 32-bit headers", "use the 64-bit header layout");

  fields.size = fields.packedSize = total;
  fields.crc = crc;
  header = EncodeFileHeader(fields, options_.narrowHeaders);
  std::streampos end = out_.tellp();
  out_.seekp(headerPos);
  Put(header.data(), header.size());
  out_.seekp(end);
  if (!out_) Fail("", "", "cannot write the package", "check the free space of the output folder");
}

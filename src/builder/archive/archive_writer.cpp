/*
 * Builds the archive stream. The constructor writes the main header at once, each Add call appends
 * one entry header and its data in call order, and Finish appends the end block. In a solid
 * archive, WriteEntry appends each compressed entry to window_ behind the kept history and packs
 * only the new part; RememberHistory then trims window_ and the shared HistoryIndex together.
 * Stored files from disk are streamed by WriteStoredStream, which rewrites its header once the
 * size and CRC are known, so the output stream must be seekable. Every entry passes through
 * EmitEntry or WriteStoredStream, which record it in written_, count it in entries_ and encrypt
 * its data when a cipher is set.
 */
#include "builder/archive/archive_writer.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "builder/archive/crc_helpers.h"
#include "builder/compress/history_index.h"
#include "builder/compress/mode_choice.h"
#include "builder/util/failure.h"
#include "decode/format.h"

using namespace ArchiveFormat;

namespace {

// Loads the whole file into memory; an empty file gives an empty vector.
std::vector<u8> ReadWholeFile(const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) Fail(source.string(), "", "cannot read the file", "check its permissions");
  std::vector<u8> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching end of file sets only eofbit and failbit, so only a real read error trips this check.
  if (in.bad()) Fail(source.string(), "", "reading the file failed", "check the disk");
  return data;
}

}  // namespace

ArchiveWriter::ArchiveWriter(std::ostream& out, const ArchiveOptions& options)
    : out_(out), options_(options) {
  // Only auto or a number from stored to method 2 passes, and the check runs before any byte is
  // written.
  if (options_.method != kMethodAuto && (options_.method < kMethodStored || options_.method > kMethodLzModes))
    Fail("", "method", fmt::format("method {} is not available", options_.method),
         "use method 0 (stored), 1, 2 or auto");
  // UpdateCrcLarge would otherwise build the table lazily, from whichever thread hashed first.
  EnsureCrcTable();  // before PackFile runs on several threads
  // Finish measures the archive size from here, so bytes already in the stream before the writer
  // was made do not count.
  start_ = out_.tellp();
  std::vector<u8> main = EncodeMainHeader(MainFlags(), options_.pictureArchive, options_.endBlock);
  Put(main.data(), main.size());
  // Only a solid, compressed archive gets an index. RememberHistory touches history_ only when
  // solid and runs only for compressed entries, so it never meets a null index there.
  if (options_.solid && options_.method != kMethodStored) history_ = MakeHistoryIndex(CompressOptionsFor());
}

ArchiveWriter::~ArchiveWriter() = default;

// The same settings serve the index built in the constructor and every entry, so the two stay
// consistent.
CompressOptions ArchiveWriter::CompressOptionsFor() const {
  CompressOptions compress;
  compress.level = options_.level;
  compress.maxDictExponent = options_.dictExponent;
  compress.findMatchesAside = options_.findMatchesAside;
  return compress;
}

void ArchiveWriter::Finish() {
  if (!options_.endBlock) return;
  // The size runs from the main header through the last entry and excludes the end block itself.
  // For example, 3 entries after 5000 bytes give (3, 5000).
  std::vector<u8> end = EncodeEndBlock(entries_, (u64)(out_.tellp() - start_));
  Put(end.data(), end.size());
}

void ArchiveWriter::Put(const void* data, size_t count) {
  out_.write((const char*)data, (std::streamsize)count);
  // A failed or short write leaves the stream failed and becomes a build failure rather than a
  // truncated package.
  if (!out_) Fail("", "", "cannot write the package", "check the free space of the output folder");
}

// Only the name, time and attributes come from the entry. Sizes, CRC and method keep their
// defaults until SetPlainFields or TryCompress fill them. A name that is too long is shown by its
// first 60 bytes followed by "...".
FileHeaderFields ArchiveWriter::FieldsFor(const EntryInfo& entry) const {
  if (entry.name.size() > kMaxNameBytes)
    Fail(entry.name.substr(0, 60) + "...", "", "the entry name is too long",
         fmt::format("names may have at most {} bytes", kMaxNameBytes));
  FileHeaderFields fields;
  fields.name = entry.name;
  fields.dosTime = entry.dosTime;
  fields.attributes = entry.attributes;
  return fields;
}

void ArchiveWriter::AddFolder(const EntryInfo& entry) {
  FileHeaderFields fields = FieldsFor(entry);
  // The folder attribute keeps EmitEntry from encrypting the entry, which carries no data.
  fields.attributes |= kAttrFolder;
  WriteEntry(fields, nullptr, 0);
}

void ArchiveWriter::AddBytes(const EntryInfo& entry, const std::vector<u8>& data) {
  FileHeaderFields fields = FieldsFor(entry);
  WriteEntry(fields, data.data(), data.size());
}

void ArchiveWriter::SetPlainFields(FileHeaderFields& fields, const u8* data, size_t size) const {
  // The header starts out describing a stored entry; TryCompress overwrites the method and
  // packedSize only when packing is kept.
  fields.size = fields.packedSize = size;
  fields.crc = CrcOf(data, size);
  if (options_.narrowHeaders && size > 0xFFFFFFFFu)
    Fail(fields.name, "", "the entry is too large for 32-bit headers", "use the 64-bit header layout");
}

void ArchiveWriter::WriteEntry(FileHeaderFields& fields, const u8* data, size_t size) {
  SetPlainFields(fields, data, size);
  PackedEntry entry;
  // Stored and empty entries skip the window, so they neither extend nor trim a solid history.
  if (options_.method != kMethodStored && size > 0) {
    // After RememberHistory, historyLength_ equals window_'s size, so this only drops bytes left
    // from a failed pass; the entry then follows the history.
    window_.resize(historyLength_);
    window_.insert(window_.end(), data, data + size);
    bool kept = TryCompress(fields, window_.data(), historyLength_, window_.size(), entry, history_.get());
    if (kept) {
      // From here data points into entry.packed, which lives until EmitEntry has written it.
      data = entry.packed.data();
      size = entry.packed.size();
      // The stub's dictionary holds what the entry's LZ77 segments decoded to.
      if (!entry.dictionaryBytes.empty())
        std::copy(entry.dictionaryBytes.begin(), entry.dictionaryBytes.end(),
                  window_.begin() + (std::ptrdiff_t)historyLength_);
    }
    // Filtered bytes in the index, the file's own in the dictionary.
    if (entry.historyExtended && !kept && !entry.dictionaryBytes.empty())
      history_->Rebuild(window_.data(), window_.size());
    // This runs whether the entry was kept packed or not, so a stored entry's bytes also become
    // history.
    RememberHistory();
  }
  EmitEntry(fields, data, size);
}

// Uses no history, no index and changes no member, which is what lets several files be packed at
// once. TryCompress changes the fields only after KeepsPacked agrees, so a file that does not
// shrink keeps its own bytes and stays stored.
PackedFile ArchiveWriter::PackFile(const EntryInfo& entry, const std::filesystem::path& source) const {
  PackedFile file{FieldsFor(entry), ReadWholeFile(source)};
  SetPlainFields(file.fields, file.bytes.data(), file.bytes.size());
  PackedEntry packed;
  if (!file.bytes.empty() && TryCompress(file.fields, file.bytes.data(), 0, file.bytes.size(), packed))
    file.bytes.swap(packed.packed);
  return file;
}

// Calls must follow the entries' order; encryption happens here, not in PackFile.
void ArchiveWriter::AddPacked(PackedFile& file) { EmitEntry(file.fields, file.bytes.data(), file.bytes.size()); }

void ArchiveWriter::EmitEntry(FileHeaderFields& fields, const u8* data, size_t size) {
  bool encrypted = options_.cipher && !(fields.attributes & kAttrFolder);
  if (encrypted) {
    fields.extraFlags |= FlagEncrypted;
    // For example, 13 packed bytes give packedSize 16 while size stays 13.
    fields.packedSize = EncryptedSize(size);
    // The chain resets before any of this entry's data is enciphered.
    options_.cipher->StartEntry();
  }
  std::vector<u8> header = EncodeFileHeader(fields, options_.narrowHeaders);
  Put(header.data(), header.size());
  // The stream position right after the header is where the data starts.
  written_.push_back({fields, (u64)out_.tellp()});
  PutPacked(data, size);
  entries_++;
}

// Encrypted data is padded with zeros to whole blocks; the reader stops at the
// entry's size.
void ArchiveWriter::PutPacked(const u8* data, size_t size) {
  if (!options_.cipher) return Put(data, size);
  std::vector<u8> blocks(data, data + size);
  // resize zero-fills the tail; 13 bytes gain 3 zero bytes.
  blocks.resize(EncryptedSize(size));
  options_.cipher->Encrypt(blocks.data(), blocks.size());
  Put(blocks.data(), blocks.size());
}

bool ArchiveWriter::TryCompress(FileHeaderFields& fields, const u8* window, size_t history, size_t total,
                                PackedEntry& entry, HistoryIndex* index) const {
  CompressOptions compress = CompressOptionsFor();
  compress.history = index;
  compress.extendHistory = index != nullptr;
  // The last argument is false only when the setting is kMethodLz.
  entry = CompressEntry(window, history, total, compress, options_.method != kMethodLz);
  // The saving is judged on the entry's own bytes, total - history, not the whole window. For
  // example, a 1000-byte entry packed to 995 bytes is kept under methods 1 and 2 but stored under
  // auto, since 5*100 < 1000.
  if (!KeepsPacked(options_.method, total - history, entry.packed.size())) return false;
  // A plain LZ77 stream reads the same under method 2.
  if (options_.method == kMethodLzModes) entry.method = kMethodLzModes;
  fields.method = (u8)entry.method;
  fields.quality = (u8)options_.level;
  fields.methodParams = (u16)EntryDictExponent(history, total, compress);
  fields.packedSize = entry.packed.size();
  return true;
}

// A solid archive keeps at least the last dictionary's worth of bytes for the
// next entry; the stub's decoder holds the same bytes, stored entries
// included. They are indexed once, and dropped from the front a whole
// window at a time (the index's positions move by what is dropped).
void ArchiveWriter::RememberHistory() {
  if (!options_.solid) {
    historyLength_ = 0;
    window_.clear();
    return;
  }
  history_->Extend(window_.data(), window_.size());
  // For example, dictExponent 12 gives 2^22 bytes (4 MiB) unless the index needs larger drop
  // steps.
  size_t keep = std::max((size_t)1 << (10 + options_.dictExponent), history_->DropUnit());
  if (window_.size() >= 2 * keep) {
    // For example, with a 9 MiB window and a 4 MiB keep, (9-4)/4*4 gives a 4 MiB drop, capped by
    // what the index can release, leaving 5 MiB.
    size_t drop = std::min((window_.size() - keep) / keep * keep, history_->Droppable());
    window_.erase(window_.begin(), window_.begin() + (std::ptrdiff_t)drop);
    history_->Drop(drop);
  }
  historyLength_ = window_.size();
}

void ArchiveWriter::AddFile(const EntryInfo& entry, const std::filesystem::path& source,
                            const Progress& progress) {
  // Stored files are streamed, so a large file is never held in memory whole.
  if (options_.method == kMethodStored) return WriteStoredStream(entry, source, progress);
  std::vector<u8> data = ReadWholeFile(source);
  AddBytes(entry, data);
  // Progress comes in one call with the full size, after the entry is written.
  if (progress) progress(data.size());
}

// Stored data is copied in pieces: the header is written first with the size
// the file has now and completed (CRC, actual size) once the copy is done.
void ArchiveWriter::WriteStoredStream(const EntryInfo& entry, const std::filesystem::path& source,
                                      const Progress& progress) {
  std::ifstream in(source, std::ios::binary);
  if (!in) Fail(source.string(), "", "cannot read the file", "check its permissions");
  FileHeaderFields fields = FieldsFor(entry);
  if (options_.cipher) {
    fields.extraFlags |= FlagEncrypted;
    options_.cipher->StartEntry();
  }
  std::streampos headerPos = out_.tellp();
  // This first header has zero sizes and the preset CRC. Its length depends only on the name,
  // layout, flags and afterName, so the rewritten header fills exactly the same bytes, which is
  // why FlagEncrypted is set before this point.
  std::vector<u8> header = EncodeFileHeader(fields, options_.narrowHeaders);
  Put(header.data(), header.size());
  u64 dataStart = (u64)out_.tellp();
  entries_++;

  // 65536 bytes is 8192 cipher blocks, so only the last piece can be padded and the chain carries
  // across pieces.
  std::vector<char> piece(1 << 16);  // a whole number of cipher blocks
  u64 total = 0, packed = 0;
  u32 crc = 0xFFFFFFFFu;
  while (in) {
    in.read(piece.data(), (std::streamsize)piece.size());
    size_t got = (size_t)in.gcount();
    if (got == 0) break;
    UpdateCrcLarge(piece.data(), got, crc);
    PutPacked((const u8*)piece.data(), got);
    total += got;
    // For example, a 65541-byte encrypted file gives 65536 + 8 = 65544.
    packed += options_.cipher ? EncryptedSize(got) : got;
    if (progress) progress(got);
  }
  if (in.bad()) Fail(source.string(), "", "reading the file failed", "check the disk");
  if (options_.narrowHeaders && total > 0xFFFFFFFFu)
    Fail(source.string(), "", "the file is too large for 32-bit headers", "use the 64-bit header layout");

  fields.size = total;
  fields.packedSize = packed;
  fields.crc = crc;
  written_.push_back({fields, dataStart});
  header = EncodeFileHeader(fields, options_.narrowHeaders);
  std::streampos end = out_.tellp();
  // The output must be seekable; the stream returns to the end so that later entries follow this
  // one.
  out_.seekp(headerPos);
  Put(header.data(), header.size());
  out_.seekp(end);
  if (!out_) Fail("", "", "cannot write the package", "check the free space of the output folder");
}

// Writes the main archive: a main header, then one header (and its data) per
// entry, in the order the entries are added.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "builder/archive/block_headers.h"
#include "builder/archive/entry_cipher.h"
#include "builder/archive/method_setting.h"
#include "builder/compress/compress.h"
#include "common/types.h"
#include "decode/format.h"

struct ArchiveOptions {
  // 0 stored, 1 LZ77, 2 LZ77 and the block modes (with 1 and 2 an entry
  // that would not shrink is stored), or kMethodAuto.
  int method = 0;
  int level = 6;           // 1..9, for the compressor
  int dictExponent = 12;   // largest dictionary an entry may use: 2^(10+n) bytes
  bool solid = false;      // each entry compressed with the previous ones as history
  bool narrowHeaders = false;  // 32-bit size fields (older layout; tests)
  bool pictureArchive = false;  // the picture archive's main-header marker
  EntryCipher* cipher = nullptr;  // set: every file entry is encrypted with it
  // The compressor's match finder runs on a thread of its own (for entries
  // packed one after another, when there are cores to spare).
  bool findMatchesAside = false;
  // Announce an end block in the main header and write it in Finish, so that
  // readers see when the archive was cut short.
  bool endBlock = false;
};

struct EntryInfo {
  std::string name;  // OEM code page, relative, "\" separators
  u32 dosTime = 0;
  u32 attributes = 0;
};

// An entry as written: its header's fields and where its data starts in the
// output stream (the volume splitter cuts entries from there).
struct WrittenEntry {
  FileHeaderFields fields;
  u64 dataStart = 0;
};

// A file's header fields and the bytes that follow its header (packed, or
// the file itself when packing would not make it smaller; not yet enciphered).
struct PackedFile {
  FileHeaderFields fields;
  std::vector<u8> bytes;
};

struct PackedEntry;
class HistoryIndex;

class ArchiveWriter {
 public:
  // Called with the number of unpacked bytes consumed since the last call.
  using Progress = std::function<void(u64 bytes)>;

  ArchiveWriter(std::ostream& out, const ArchiveOptions& options);
  ~ArchiveWriter();

  void AddFolder(const EntryInfo& entry);
  // Reads the file in pieces; throws BuildFailure when it cannot be read.
  void AddFile(const EntryInfo& entry, const std::filesystem::path& source,
               const Progress& progress = nullptr);
  void AddBytes(const EntryInfo& entry, const std::vector<u8>& data);
  // In an archive that packs entries apart (compressed, not solid), a file
  // may be read and packed on any thread with PackFile, several at once, and
  // added afterwards, in the entries' order, with AddPacked.
  bool PacksEntriesApart() const { return options_.method != kMethodStored && !options_.solid; }
  PackedFile PackFile(const EntryInfo& entry, const std::filesystem::path& source) const;
  void AddPacked(PackedFile& file);
  // Closes the archive: the end block, when announced. Call once, after the last entry.
  void Finish();

  const std::vector<WrittenEntry>& Written() const { return written_; }
  u16 MainFlags() const { return options_.solid ? FlagSolid : 0; }

 private:
  void WriteStoredStream(const EntryInfo& entry, const std::filesystem::path& source,
                         const Progress& progress);
  void WriteEntry(FileHeaderFields& fields, const u8* data, size_t size);
  // The header and the data after it, in the archive's order.
  void EmitEntry(FileHeaderFields& fields, const u8* data, size_t size);
  void SetPlainFields(FileHeaderFields& fields, const u8* data, size_t size) const;
  // Packs window[history, total); false when that would not make it smaller.
  bool TryCompress(FileHeaderFields& fields, const u8* window, size_t history, size_t total,
                   PackedEntry& entry, HistoryIndex* index = nullptr) const;
  CompressOptions CompressOptionsFor() const;
  void RememberHistory();
  FileHeaderFields FieldsFor(const EntryInfo& entry) const;
  void Put(const void* data, size_t count);
  // Writes an entry's packed bytes, enciphered when the archive has a password.
  void PutPacked(const u8* data, size_t size);

  std::ostream& out_;
  ArchiveOptions options_;
  // The compressor's input: in a solid archive the previous entries' bytes
  // (the dictionary's worth at least, twice that at most) followed by the
  // entry being packed.
  std::vector<u8> window_;
  size_t historyLength_ = 0;
  // A solid archive's index of window_'s history, kept from entry to entry.
  std::unique_ptr<HistoryIndex> history_;
  std::vector<WrittenEntry> written_;
  std::streamoff start_ = 0;  // where the main header begins
  u32 entries_ = 0;
};

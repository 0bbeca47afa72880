// The extraction's packed-data source: the entry's bytes as the archive holds
// them, and what the extraction does around the decoder for an entry.
#include <gtest/gtest.h>

#include <memory>

#include "archive/cipher.h"
#include "archive_fixture.h"
#include "extract/archive_source.h"
#include "extract/entry_decode.h"

using namespace fixture;

namespace {

// An archive with one entry whose packed data is these bytes, opened and its
// header read.
class OneEntry {
 public:
  OneEntry(FileEntry e, const Bytes& packed) {
    e.addSize = packed.size();
    Bytes all = MainHeaderBytes();
    Append(all, FileHeaderBytes(e));
    Append(all, packed);
    Append(all, FileHeaderBytes(FileEntry()));  // what follows must stay unread
    file_.reset(new TempArchive(*reader_, all));
    EXPECT_TRUE(OpenArchive(*reader_, true, 0));
    EXPECT_TRUE(ReadHeader(*reader_));
  }

  TArchiveReader& reader() { return *reader_; }

 private:
  std::unique_ptr<TArchiveReader> reader_ = NewReader();
  std::unique_ptr<TempArchive> file_;
};

Bytes Counting(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = (u8)(i * 7 + 1);
  return b;
}

TEST(ArchiveSource, DeliversTheEntrysBytesAndStopsAtTheirEnd) {
  Bytes packed = Counting(100);
  FileEntry e;
  OneEntry archive(e, packed);
  ArchiveSource source(archive.reader());
  u8 buffer[64 + 7];
  ASSERT_EQ(source.ReadPacked(buffer, 64), 64);
  EXPECT_EQ(Bytes(buffer, buffer + 64), Bytes(packed.begin(), packed.begin() + 64));
  ASSERT_EQ(source.ReadPacked(buffer, 64), 36);
  EXPECT_EQ(Bytes(buffer, buffer + 36), Bytes(packed.begin() + 64, packed.end()));
  EXPECT_EQ(source.ReadPacked(buffer, 64), 0);
  EXPECT_EQ(archive.reader().ErrorCode, 0);
}

TEST(ArchiveSource, EncryptedDataIsReadInWholeBlocks) {
  // 13 asked: 16 read (and deciphered), 13 reported; the next read starts
  // behind the whole block.
  Bytes packed = Counting(24);
  FileEntry e;
  e.flags = FlagEncrypted;
  OneEntry archive(e, packed);
  ArchiveSource source(archive.reader());
  u8 buffer[16 + 7];
  EXPECT_EQ(source.ReadPacked(buffer, 13), 13);
  EXPECT_EQ(source.ReadPacked(buffer, 8), 8);
  EXPECT_EQ(buffer[0], packed[16]);
  EXPECT_EQ(source.ReadPacked(buffer, 8), 0);
}

TEST(ArchiveSource, EncryptedEntryWithoutPasswordIsReported) {
  FileEntry e;
  e.flags = FlagEncrypted;
  e.origSize = 10;
  OneEntry archive(e, Bytes(16, 0));
  ASSERT_EQ(archive.reader().Cipher.Password[0], 0);
  BeginRunDecoding(archive.reader(), 0);
  SkipFile(archive.reader(), nullptr);
  EXPECT_EQ(archive.reader().ErrorCode, kErrNoPassword);
  EndRunDecoding();
}

}  // namespace

/*
 * Tests how the reader walks headers written by the fixture's own encoders: the register-style
 * CRC, file header fields, widening of narrow size fields, headers longer than the held buffer,
 * and how damage, truncation and a sticky error end the walk. The HeaderWalk fixture writes a main
 * header plus a test's bytes to a temporary file and opens it. Each ReadHeader call then loads the
 * next header and returns false at the end. ErrorCode and End.ArchiveDamage tell a clean end from
 * damage. header_ views the reader's own header buffer, so it shows whatever the last ReadHeader
 * loaded.
 */
#include <gtest/gtest.h>

#include "archive/archive_end.h"
#include "archive_fixture.h"

using namespace fixture;

namespace {

class HeaderWalk : public ::testing::Test {
 protected:
  // Every test starts from a closed reader with all fields zero.
  void SetUp() override { ResetArchiveState(reader_); }
  // Opens an archive of a main header followed by the given bytes.
  void Open(const Bytes& rest, u16 mainFlags = 0) {
    Bytes all = MainHeaderBytes(mainFlags);
    Append(all, rest);
    // file_ keeps the temporary file alive; resetting it closes the reader's file and deletes the
    // temporary file.
    file_.reset(new TempArchive(reader_, all));
    ASSERT_TRUE(OpenArchive(reader_, true, 0));
  }
  std::unique_ptr<TArchiveReader> owned_ = NewReader();
  TArchiveReader& reader_ = *owned_;
  const TBlockHeader& header_ = reader_.Header;
  // Declared last so it is destroyed first: its destructor calls CloseArchive on reader_, which
  // must still exist then.
  std::unique_ptr<TempArchive> file_;
};

TEST(Crc, RegisterOverAbcHasNoFinalInversion) {
  InitCrcTable();
  // UpdateCrc applies no final inversion, so a register can be carried from one call into the
  // next.
  EXPECT_EQ(CrcOf(Bytes{'a', 'b', 'c'}), 0xCADBBE3Du);
  // Long runs against the bit-by-bit definition, split at every alignment.
  Bytes data(1000);
  for (size_t i = 0; i < data.size(); i++) data[i] = (u8)(i * 131 + 7);
  u32 slow = 0xFFFFFFFFu;
  for (u8 b : data) {
    slow ^= b;
    // The reference value is computed one bit at a time with the reflected CRC-32 polynomial.
    for (int k = 0; k < 8; k++) slow = (slow & 1) ? (slow >> 1) ^ 0xEDB88320u : slow >> 1;
  }
  for (i32 split : {0, 1, 3, 7, 8, 9, 15, 16, 17, 500}) {
    u32 reg = 0xFFFFFFFFu;
    UpdateCrc(data.data(), split, reg);
    UpdateCrc(data.data() + split, (i32)data.size() - split, reg);
    EXPECT_EQ(reg, slow) << split;
  }
  // Zero and negative lengths must leave the register untouched.
  u32 reg = 0x1234;
  UpdateCrc("x", 0, reg);
  UpdateCrc("x", -5, reg);
  EXPECT_EQ(reg, 0x1234u);
}

TEST_F(HeaderWalk, ReadsEntriesAndSkipsTheirData) {
  FileEntry a;
  a.name = "dir\\one.txt";
  a.addSize = 5;
  a.origSize = 7;
  a.crc = 0xDEADBEEF;
  a.method = 2;
  a.params = 0x0003;
  FileEntry b;
  b.name = "two";
  b.addSize = 3;
  Bytes rest = FileHeaderBytes(a);
  Append(rest, Bytes(5, 0xAA));
  Append(rest, FileHeaderBytes(b));
  Append(rest, Bytes(3, 0xBB));
  Open(rest);
  // With main header flags 0 the archive is read as a single volume.
  EXPECT_TRUE(reader_.SingleVolume);

  ASSERT_TRUE(ReadHeader(reader_));
  EXPECT_EQ(header_.HeadType(), kTypeFile);
  EXPECT_EQ(std::string(header_.FileName(), header_.NameSize()), "dir\\one.txt");
  EXPECT_EQ(header_.AddSize(), 5u);
  EXPECT_EQ(header_.OrigSize(), 7u);
  EXPECT_EQ(header_.FileTime(), 0x5A2B3C4Du);
  EXPECT_EQ(header_.FileAttr(), 0x20u);
  EXPECT_EQ(header_.FileCrc(), 0xDEADBEEFu);
  EXPECT_EQ(header_.Method(), 2);
  EXPECT_EQ(header_.MethodParams(), 3);
  // DataLeft counts the entry's data bytes not yet read, here all 5 of a's.
  EXPECT_EQ(reader_.DataLeft, 5);

  ASSERT_TRUE(ReadHeader(reader_));  // the first entry's data is skipped unread
  EXPECT_EQ(std::string(header_.FileName(), header_.NameSize()), "two");
  EXPECT_FALSE(ReadHeader(reader_));  // ends exactly behind the last entry's data
  EXPECT_EQ(reader_.ErrorCode, 0);
  // Reading again after a clean end stays false and raises no error.
  EXPECT_FALSE(ReadHeader(reader_));
  EXPECT_EQ(reader_.ErrorCode, 0);
}

TEST_F(HeaderWalk, BodiesOf4107BytesAreHeldWholeLongerOnesOnlyChecked) {
  // The size field counts type, flags and body, so a size of 4107 means a 4104-byte body; the
  // cases are that size, one byte more, and more than a whole extra 4096 bytes.
  for (int bodySize : {4107, 4108, 4107 + 4096 + 10}) {
    SCOPED_TRACE(bodySize);
    Bytes body(bodySize - 3);
    for (size_t i = 0; i < body.size(); i++) body[i] = (u8)(i * 7);
    Bytes rest = MakeHeader(9, 0, body);
    FileEntry next;
    next.name = "after";
    Append(rest, FileHeaderBytes(next));
    ResetArchiveState(reader_);
    Open(rest);
    ASSERT_TRUE(ReadHeader(reader_));
    EXPECT_EQ(header_.HeadSize(), bodySize);
    // Seven bytes (check, size, type, flags) come before the body, so the last held byte must
    // equal body byte kHeaderBufferSize - 8.
    EXPECT_EQ(header_.Bytes[kHeaderBufferSize - 1], body[kHeaderBufferSize - 8]);
    // Finding the next header shows that the rest of the long body was consumed in full.
    ASSERT_TRUE(ReadHeader(reader_));
    EXPECT_EQ(std::string(header_.FileName(), header_.NameSize()), "after");
    // Closes and deletes this round's file before the next round writes its own.
    file_.reset();
  }
}

TEST_F(HeaderWalk, CorruptTailOfALongHeaderFailsItsCheck) {
  Bytes h = MakeHeader(9, 0, Bytes(5000, 1));
  h.back() ^= 1;  // a byte that is only streamed through the scratch buffer
  Open(h);
  EXPECT_FALSE(ReadHeader(reader_));
  EXPECT_EQ(reader_.End.ArchiveDamage, kDamageHeaderCheck);
}

TEST_F(HeaderWalk, NarrowFileHeaderIsWidened) {
  FileEntry e;
  e.narrow = true;
  e.addSize = 2;
  // 0xFFFFFFFF must be widened with zeros in the upper half, not with ones.
  e.origSize = 0xFFFFFFFFu;
  e.crc = 0x01020304;
  e.name = "wide.bin";
  Bytes rest = FileHeaderBytes(e);
  Append(rest, Bytes(2, 0));
  Open(rest);
  ASSERT_TRUE(ReadHeader(reader_));
  EXPECT_EQ(header_.HeadType(), kTypeFile);
  EXPECT_TRUE(header_.Has(FlagWideSizes));
  EXPECT_EQ(header_.AddSize(), 2u);
  EXPECT_EQ(header_.OrigSize(), 0x00000000FFFFFFFFull);
  EXPECT_EQ(header_.FileCrc(), 0x01020304u);
  // HeadSize follows the widened layout: the name offset less the 4 check and size bytes, plus the
  // 8 name bytes.
  EXPECT_EQ(header_.HeadSize(), kFileNameOffset - 4 + 8);
  EXPECT_EQ(std::string(header_.FileName(), header_.NameSize()), "wide.bin");
  EXPECT_EQ(reader_.DataLeft, 2);
  EXPECT_FALSE(ReadHeader(reader_));
  EXPECT_EQ(reader_.ErrorCode, 0);
}

TEST_F(HeaderWalk, Type3WithNarrowFlagsOnlyWidensAddSize) {
  Bytes body;
  AppendLe(body, 0, 4);           // AddSize, 32 bits
  AppendLe(body, 0x1122334455667788ull, 8);  // OrigSize stays 64 bits
  body.resize(body.size() + 18, 0);          // time .. reserved
  AppendLe(body, 1, 2);
  body.push_back('z');
  Open(MakeHeader(kTypeFile, FlagAddSize, body));
  ASSERT_TRUE(ReadHeader(reader_));
  EXPECT_EQ(header_.OrigSize(), 0x1122334455667788ull);
  // The body is 4+8+18+2+1 = 33 bytes, so the written size is 36; widening AddSize by 4 bytes
  // gives 40.
  EXPECT_EQ(header_.HeadSize(), body.size() + 3 + 4);
  EXPECT_EQ(header_.NameSize(), 1);
  EXPECT_EQ(header_.FileName()[0], 'z');
}

// Before the end of the file a header that fails its check is damage (code 6),
// not the end of the archive.
TEST_F(HeaderWalk, WrongCheckValueEndsTheWalkAsDamage) {
  FileEntry a, b, c;
  Bytes bad = FileHeaderBytes(b);
  // Flipping the low byte of the check value makes b fail while c behind it stays valid.
  bad[0] ^= 0xFF;
  Bytes rest = FileHeaderBytes(a);
  Append(rest, bad);
  Append(rest, FileHeaderBytes(c));
  Open(rest);
  EXPECT_TRUE(ReadHeader(reader_));
  // The walk stops at b and never skips ahead to c.
  EXPECT_FALSE(ReadHeader(reader_));
  EXPECT_EQ(reader_.ErrorCode, kErrRead);
  EXPECT_EQ(reader_.End.ArchiveDamage, kDamageHeaderCheck);
}

TEST_F(HeaderWalk, TruncatedArchiveGivesCode6) {
  FileEntry e;
  e.addSize = 4;
  Bytes full = FileHeaderBytes(e);
  struct Case {
    const char* what;
    Bytes tail;
  };
  Bytes body = full;
  body.resize(full.size() - 1);
  Bytes withData = full;
  Append(withData, Bytes(4, 0));
  Append(withData, Bytes{1, 2});  // a prefix cut after 2 bytes
  // The cases cut inside the 4-byte prefix, inside the body, and inside the next prefix after a
  // whole entry with its 4 data bytes.
  Case cases[] = {{"prefix cut", Bytes{0x12, 0x34}}, {"body cut", body}, {"second prefix cut", withData}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetArchiveState(reader_);
    Open(c.tail);
    // Reads until the walk stops; only the final error code is checked.
    while (ReadHeader(reader_)) {
    }
    EXPECT_EQ(reader_.ErrorCode, kErrRead);
    file_.reset();
  }
}

// Headers whose fields lie outside their own bytes are damaged: rejected as
// damage like a failed check, never read past.
TEST_F(HeaderWalk, DamagedHeadersAreRejected) {
  FileEntry e;
  e.name = "abc";
  Bytes good = FileHeaderBytes(e);
  struct Case {
    const char* what;
    Bytes header;
  };
  auto withNameSize = [&](u16 n) {
    // good without its 7 leading bytes is the body; kNameSizeOffset - 7 turns the name size's
    // header offset into a body offset.
    Bytes body(good.begin() + 7, good.end());
    PutLe16(body.data() + kNameSizeOffset - 7, n);
    return MakeHeader(kTypeFile, FlagAddSize | FlagWideSizes, body);
  };
  Bytes hugeAdd(good.begin() + 7, good.end());
  // Sizes with the top bit set are negative as signed 64-bit values.
  PutLe64(hugeAdd.data(), 0xFFFFFFFFFFFFFFF0ull);
  Bytes hugeOrig(good.begin() + 7, good.end());
  PutLe64(hugeOrig.data() + 8, 0x8000000000000000ull);
  // "abc" has 3 name bytes, so a name size of 4 runs one byte past the header, and a size field of
  // 0 leaves no room for type and flags.
  Case cases[] = {
      {"name past the header", withNameSize(4)},
      {"name past the buffer", withNameSize(0xFFFF)},
      {"file header too short for its fields", MakeHeader(kTypeFile, FlagAddSize | FlagWideSizes, Bytes(20, 0))},
      {"narrow file header too short", MakeHeader(kTypeFile32, FlagAddSize, Bytes(10, 0))},
      {"no room for type and flags", Bytes{0xFF, 0xFF, 0, 0}},
      {"size field past the header", MakeHeader(9, FlagAddSize, Bytes{1, 2})},
      {"negative packed size", MakeHeader(kTypeFile, FlagAddSize | FlagWideSizes, hugeAdd)},
      {"negative unpacked size", MakeHeader(kTypeFile, FlagAddSize | FlagWideSizes, hugeOrig)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetArchiveState(reader_);
    Open(c.header);
    EXPECT_FALSE(ReadHeader(reader_));
    EXPECT_EQ(reader_.ErrorCode, kErrRead);
    EXPECT_EQ(reader_.End.ArchiveDamage, kDamageHeaderCheck);
    // A rejected header leaves no data to skip.
    EXPECT_EQ(reader_.DataLeft, 0);
    file_.reset();
  }
  ResetArchiveState(reader_);
  // The same helper with the true name size reads fine, so each case above fails only because of
  // its own damage.
  Open(withNameSize(3));
  EXPECT_TRUE(ReadHeader(reader_));
}

TEST_F(HeaderWalk, StickyErrorStopsTheWalk) {
  FileEntry e;
  Open(FileHeaderBytes(e));
  // A set error stops the walk before anything is read.
  reader_.ErrorCode = kErrWrite;
  EXPECT_FALSE(ReadHeader(reader_));
  reader_.ErrorCode = 0;
  // Once the error is cleared the single entry still reads, so the refused call consumed nothing.
  EXPECT_TRUE(ReadHeader(reader_));
}

}  // namespace

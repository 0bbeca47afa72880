#include <gtest/gtest.h>

#include "archive_fixture.h"

using namespace fixture;

namespace {

// Filler that holds no marker.
Bytes Filler(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = (u8)('a' + i % 23);
  return b;
}

// A package-like file: filler, then the main header at offset at, then one entry.
Bytes ArchiveAt(size_t at, u16 mainFlags = 0, const char* marker = "**QRX**") {
  Bytes all = Filler(at);
  Append(all, MainHeaderBytes(mainFlags, marker));
  FileEntry e;
  e.name = "first";
  Append(all, FileHeaderBytes(e));
  return all;
}

class MainSearch : public ::testing::Test {
 protected:
  void SetUp() override { ResetArchiveState(reader_); }
  bool FoundFirstEntry() {
    return ReadHeader(reader_) && std::string(reader_.Header.FileName(), reader_.Header.NameSize()) == "first";
  }
  std::unique_ptr<TArchiveReader> owned_ = NewReader();
  TArchiveReader& reader_ = *owned_;
};

TEST_F(MainSearch, FindsTheHeaderAnywhereBeforeTheLimit) {
  // 4093: the marker straddles the first two reads; 9000: a later window.
  for (size_t at : {0, 100, 4093 - 7, 4096 - 7 - 3, 9000, 531000}) {
    SCOPED_TRACE(at);
    ResetArchiveState(reader_);
    TempArchive file(reader_, ArchiveAt(at, FlagMultiVolume | FlagSolid));
    ASSERT_TRUE(OpenArchive(reader_, true, 0));
    EXPECT_EQ(reader_.MainHeaderPos, (i32)at);
    EXPECT_EQ(reader_.MainFlags, FlagMultiVolume | FlagSolid);
    EXPECT_FALSE(reader_.SingleVolume);
    EXPECT_TRUE(FoundFirstEntry());
  }
}

TEST_F(MainSearch, SearchStartsAtTheOffsetAndStopsAtTheLimit) {
  TempArchive file(reader_, ArchiveAt(600000));
  EXPECT_FALSE(OpenArchive(reader_, true, 0));
  EXPECT_EQ(reader_.ErrorCode, kErrNoMainHeader);
  EXPECT_EQ(reader_.ArchiveHandle, nullptr);

  ResetArchiveState(reader_);
  TempArchive near(reader_, ArchiveAt(531072));
  EXPECT_FALSE(OpenArchive(reader_, false, 531072));
  EXPECT_EQ(reader_.ErrorCode, 0);

  ResetArchiveState(reader_);
  TempArchive two(reader_, ArchiveAt(5000));
  EXPECT_TRUE(OpenArchive(reader_, true, 4000));
  EXPECT_EQ(reader_.MainHeaderPos, 5000);
}

TEST_F(MainSearch, FailedCandidatesAreSkipped) {
  // A marker with a wrong check value that announces data, then a marker whose
  // header claims 6000 bytes (its tail passes through the scratch buffer) and
  // so covers the real header a little further on in the same window.
  Bytes bad = MakeHeader(kTypeMain, FlagAddSize, Bytes{'*', '*', 'Q', 'R', 'X', '*', '*', 9, 9, 9});
  bad[0] ^= 1;
  Bytes longBad = {0x12, 0x34};
  AppendLe(longBad, 6000, 2);
  Append(longBad, Bytes{kTypeMain, 0, 0, '*', '*', 'Q', 'R', 'X', '*', '*'});
  Bytes all = Filler(50);
  Append(all, bad);
  Append(all, Filler(30));
  Append(all, longBad);
  Append(all, Filler(200));
  size_t realAt = all.size();
  Append(all, ArchiveAt(0));
  Append(all, Filler(7000));
  TempArchive file(reader_, all);
  ASSERT_TRUE(OpenArchive(reader_, true, 0));
  EXPECT_EQ(reader_.MainHeaderPos, (i32)realAt);
  EXPECT_TRUE(FoundFirstEntry());
}

TEST_F(MainSearch, PictureMarkerOnlyWhenAccepted) {
  TempArchive file(reader_, ArchiveAt(10, 0, "**SFX**"));
  EXPECT_FALSE(OpenArchive(reader_, false, 0));
  EXPECT_EQ(reader_.ErrorCode, 0);
  reader_.AcceptSfxMarker = 1;
  EXPECT_TRUE(OpenArchive(reader_, false, 0));
  EXPECT_TRUE(FoundFirstEntry());
}

TEST_F(MainSearch, MissingFileGivesCode3) {
  char missing[64];
  snprintf(missing, sizeof missing, "/tmp/qx-no-such-archive-%d", (int)getpid());
  SetVolumePath(reader_, missing);
  EXPECT_FALSE(OpenArchive(reader_, true, 0));
  EXPECT_EQ(reader_.ErrorCode, kErrMissing);
}

}  // namespace

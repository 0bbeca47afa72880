// Where an archive ends: the end block of our own packages, the certificate
// table of signed ones, and damage before either.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "archive/archive_end.h"
#include "archive_fixture.h"
#include "builder/archive/archive_writer.h"
#include "common/resource_ids.h"
#include "extract_fixture.h"

namespace {

using namespace fixture;
using extract_test::ExtractTest;

// A small archive as the builder writes it: a folder, two files, the end block.
std::string BuilderArchive(bool endBlock = true) {
  std::ostringstream out;
  ArchiveOptions options;
  options.endBlock = endBlock;
  ArchiveWriter writer(out, options);
  writer.AddFolder({"docs", 0x5A2B3C4D, 0x10});
  writer.AddBytes({"docs\\a.txt", 0x5A2B3C4D, 0x20}, std::vector<u8>(300, 'a'));
  writer.AddBytes({"b.txt", 0x5A2B3C4D, 0x20}, std::vector<u8>{'b'});
  writer.Finish();
  return out.str();
}

// The start of every header of an archive that begins with its main header.
std::vector<size_t> HeaderStarts(const std::string& a) {
  std::vector<size_t> starts;
  for (size_t pos = 0; pos + 7 <= a.size();) {
    starts.push_back(pos);
    const u8* h = (const u8*)a.data() + pos;
    u64 data = (GetLe16(h + 5) & FlagAddSize) ? GetLe64(h + 7) : 0;
    pos += 4 + GetLe16(h + 2) + data;
  }
  return starts;
}

TEST(ArchiveEnd, BuilderAnnouncesAndWritesTheEndBlock) {
  std::string a = BuilderArchive();
  std::vector<size_t> starts = HeaderStarts(a);
  ASSERT_EQ(starts.size(), 5u);  // main, folder, two files, end
  EXPECT_EQ(starts[1], (size_t)kMainHeaderWithExtrasSize);
  const u8* end = (const u8*)a.data() + starts.back();
  EXPECT_EQ(end[kHeadTypeOffset], kTypeEnd);
  EXPECT_EQ(GetLe32(end + kEndEntryCountOffset), 3u);
  EXPECT_EQ(GetLe64(end + kEndArchiveSizeOffset), starts.back());
  EXPECT_EQ(a.size(), starts.back() + kEndBlockSize);
}

// Cut at every header boundary and inside every header: never a quiet end.
TEST_F(ExtractTest, EveryTruncationIsReportedAsDamage) {
  const std::string whole = BuilderArchive();
  std::vector<size_t> cuts;
  for (size_t start : HeaderStarts(whole)) {
    if (start == 0) continue;  // no main header at all: "no archive" instead
    for (size_t into : {0, 2, 4, 9}) cuts.push_back(start + into);
  }
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    host_.messages.clear();
    Run(whole.substr(0, cut));
    EXPECT_EQ(result_.ErrorCode, kErrRead);
    bool damaged = false;
    for (const extract_test::Message& m : host_.messages)
      damaged |= m.caption == kStrReadError && m.text.find(host_.package) != std::string::npos;
    EXPECT_TRUE(damaged) << "no damage message naming the package";
  }
}

TEST_F(ExtractTest, WholeArchiveWithEndBlockInstallsCleanly) {
  Run(BuilderArchive());
  EXPECT_EQ(result_.ErrorCode, 0);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(extract_test::ReadFile(Dest("b.txt")), "b");
  EXPECT_EQ(result_.FailedFiles, 0);
}

// Without the announcement a cut at an entry boundary still reads as the end,
// as every reader of the format sees it; a header that fails its check, though,
// is damage for every package.
TEST_F(ExtractTest, PackagesWithoutEndBlockReadAsBefore) {
  const std::string whole = BuilderArchive(false);
  std::vector<size_t> starts = HeaderStarts(whole);
  Run(whole.substr(0, starts[3]));
  EXPECT_EQ(result_.ErrorCode, 0);
  EXPECT_TRUE(host_.messages.empty());

  std::string bad = whole;
  bad[starts[3] + 20] ^= 1;
  Run(bad);
  EXPECT_EQ(result_.ErrorCode, kErrRead);
  EXPECT_EQ(reader_->End.ArchiveDamage, kDamageHeaderCheck);
}

class ArchiveEndWalk : public ::testing::Test {
 protected:
  void SetUp() override { ResetArchiveState(reader_); }
  // Walks the whole archive; the number of headers read.
  int Walk(const Bytes& bytes) {
    TempArchive file(reader_, bytes);
    if (!OpenArchive(reader_, true, 0)) return -1;
    int n = 0;
    while (ReadHeader(reader_)) n++;
    return n;
  }
  std::unique_ptr<TArchiveReader> owned_ = NewReader();
  TArchiveReader& reader_ = *owned_;
};

TEST_F(ArchiveEndWalk, EndBlockThatDoesNotMatchIsDamage) {
  std::string a = BuilderArchive();
  size_t endAt = HeaderStarts(a).back();
  struct Case {
    u32 count;
    u64 size;
    u8 damage;
  } cases[] = {
      {3, endAt, kDamageNone},
      {2, endAt, kDamageEndMismatch},  // an entry spliced out
      {3, endAt + 1, kDamageEndMismatch},
  };
  for (const Case& c : cases) {
    Bytes bytes(a.begin(), a.begin() + (long)endAt);
    Bytes body;
    AppendLe(body, c.count, 4);
    AppendLe(body, c.size, 8);
    Append(bytes, MakeHeader(kTypeEnd, 0, body));
    Append(bytes, Bytes(5, 0xEE));  // whatever follows the end block is not read
    EXPECT_EQ(Walk(bytes), 3);
    EXPECT_EQ(reader_.End.ArchiveDamage, c.damage);
    EXPECT_EQ(reader_.ErrorCode, c.damage ? kErrRead : 0);
    reader_.ErrorCode = 0;
  }
}

TEST_F(ArchiveEndWalk, FailedMainHeaderCandidateIsNoDamage) {
  // A marker whose header fails its check, then the real main header.
  Bytes bytes = MainHeaderBytes();
  bytes[0] ^= 1;
  Append(bytes, MainHeaderBytes());
  FileEntry e;
  e.addSize = 0;
  Append(bytes, FileHeaderBytes(e));
  EXPECT_EQ(Walk(bytes), 1);
  EXPECT_EQ(reader_.ErrorCode, 0);
  EXPECT_EQ(reader_.End.ArchiveDamage, kDamageNone);
}

// A signed file of another producer: a PE header whose security directory
// names a certificate table behind the archive, aligned with zero bytes.
Bytes SignedFile(const Bytes& padding, bool withDirectory) {
  Bytes file(64, 0);
  file[0] = 'M', file[1] = 'Z';
  PutLe32(file.data() + 0x3C, 64);
  Bytes pe = {'P', 'E', 0, 0};
  Bytes coff(20, 0);
  PutLe16(coff.data() + 16, 240);
  Bytes optional(240, 0);
  PutLe16(optional.data(), 0x20B);
  PutLe32(optional.data() + 108, 16);
  Append(file, pe);
  Append(file, coff);
  size_t optionalAt = file.size();
  Append(file, optional);
  Append(file, MainHeaderBytes());
  FileEntry e;
  e.addSize = 3;
  Append(file, FileHeaderBytes(e));
  Append(file, Bytes{'a', 'b', 'c'});
  Append(file, padding);
  if (withDirectory) {
    PutLe32(file.data() + optionalAt + 144, (u32)file.size());
    PutLe32(file.data() + optionalAt + 148, 24);
  }
  Append(file, Bytes(24, 0x30));  // the certificate table: no header
  return file;
}

TEST_F(ArchiveEndWalk, CertificateTableEndsTheArchive) {
  struct Case {
    const char* what;
    Bytes padding;
    bool directory;
    bool damaged;
  } cases[] = {
      {"signed", {}, true, false},
      {"signed, aligned with zeros", {0, 0, 0}, true, false},
      {"signed, other bytes before the table", {0, 7, 0}, true, true},
      {"not signed, bytes behind the archive", {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetArchiveState(reader_);
    EXPECT_EQ(Walk(SignedFile(c.padding, c.directory)), 1);
    EXPECT_EQ(reader_.ErrorCode == kErrRead, c.damaged);
    EXPECT_EQ(reader_.End.CertificateStart >= 0, c.directory);
  }
}

}  // namespace

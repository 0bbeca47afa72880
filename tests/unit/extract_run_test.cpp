// The extraction run over small archives in a temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <ctime>

#include "archive/error_code.h"
#include "common/resource_ids.h"
#include "extract/extraction.h"
#include "extract/progress.h"
#include "extract_fixture.h"
#include "postinstall/uninstall_log.h"
#include "startup/settings.h"

namespace extract_test {
namespace {

using ::testing::ElementsAre;

// Builds an unencrypted entry with a good check value from a name and its bytes; every other
// TestEntry field keeps its default.
TestEntry File(const std::string& name, const std::string& data) {
  TestEntry e;
  e.name = name;
  e.data = data;
  return e;
}

// Decodes a packed DOS stamp into local time: bits 25-31 are years since 1980, 21-24 the month,
// 16-20 the day, 11-15 the hour, 5-10 the minute and 0-4 the seconds halved. For 0x58A54A10 that
// is 44, 5, 5, 9, 16 and 16, so 2024-05-05 09:16:32.
time_t LocalTimeOf(uint32_t dos) {
  struct tm t = {};
  t.tm_year = (int)((dos >> 25) & 0x7F) + 80;
  t.tm_mon = (int)((dos >> 21) & 0x0F) - 1;
  t.tm_mday = (int)((dos >> 16) & 0x1F);
  t.tm_hour = (int)((dos >> 11) & 0x1F);
  t.tm_min = (int)((dos >> 5) & 0x3F);
  t.tm_sec = (int)(dos & 0x1F) * 2;
  // A tm_isdst of -1 lets mktime work out daylight saving for that date, so summer and winter
  // stamps both come out as the local wall-clock time.
  t.tm_isdst = -1;
  return mktime(&t);
}

// Sets both the access time (times[0]) and the modification time (times[1]) to the DOS stamp read
// as local time, whole seconds only.
void SetModificationTime(const fs::path& path, uint32_t dos) {
  struct timespec times[2] = {{LocalTimeOf(dos), 0}, {LocalTimeOf(dos), 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The engine builds paths with "\" only; the file seam turns them back.
std::string Backslashed(const fs::path& path) {
  std::string s = path.string();
  // Turns each '/' into '\', so a temporary path like /tmp/x/a.txt becomes \tmp\x\a.txt, matching
  // the paths the engine puts in its messages and log.
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// A file that cannot be stat'ed gives 0, so a missing file never matches a real stamp.
time_t ModificationTime(const fs::path& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// One run covers an empty folder entry, files at the top, one and two levels down, a 40000-byte
// file and an entry with its own date.
TEST_F(ExtractTest, WritesFilesAndFoldersWithTheirDates) {
  TestEntry dated = File("docs\\readme.txt", "read me");
  dated.dosTime = 0x58A54A10;  // 2024-05-05 09:16:32
  Run(ArchiveBytes({Folder("empty"), File("a.txt", "alpha"), dated, File("bin/tool.exe", std::string(40000, 'x'))}));

  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(fs::is_directory(Dest("empty")));
  EXPECT_EQ(ReadFile(Dest("a.txt")), "alpha");
  EXPECT_EQ(ReadFile(Dest("docs/readme.txt")), "read me");
  EXPECT_EQ(ReadFile(Dest("bin/tool.exe")), std::string(40000, 'x'));
  // Compared through LocalTimeOf, so the engine must treat the stored DOS stamp as local time, not
  // UTC.
  EXPECT_EQ(ModificationTime(Dest("docs/readme.txt")), LocalTimeOf(0x58A54A10));
  EXPECT_EQ(result_.FailedFiles, 0u);
  EXPECT_EQ(host_.ownerStatus, "text 65435");
  EXPECT_FALSE(host_.keepFoldersDropped);
  EXPECT_EQ(host_.percents.back(), 0);  // the bar is reset at the end
  // Only file data counts toward the total: 5 + 7 + 40000 = 40012, and the folder entry adds
  // nothing.
  EXPECT_EQ(scan_.TotalSize, 5u + 7u + 40000u);
}

TEST_F(ExtractTest, WithoutKeepFoldersNamesLoseTheirFolders) {
  host_.keepFolders = false;
  Run(ArchiveBytes({File("sub\\dir\\a.txt", "a"), File("C:\\app\\x.dll", "x")}));
  EXPECT_EQ(ReadFile(Dest("a.txt")), "a");
  EXPECT_EQ(ReadFile(Dest("x.dll")), "x");
  EXPECT_FALSE(fs::exists(Dest("sub")));
}

TEST_F(ExtractTest, DriveNameIsWrittenBelowTheDestination) {
  // With folders kept only the drive goes, so C:\app\x.dll lands in app/x.dll below the
  // destination, never at a drive root.
  Run(ArchiveBytes({File("C:\\app\\x.dll", "dll")}));
  EXPECT_EQ(ReadFile(Dest("app/x.dll")), "dll");
}

TEST_F(ExtractTest, FlatNamesDropTheFoldersBox) {
  // No entry has a folder part, so the keep-folders choice means nothing and the host is told to
  // drop the box.
  Run(ArchiveBytes({File("a.txt", "a"), File("b.txt", "b")}));
  EXPECT_TRUE(host_.keepFoldersDropped);
}

TEST_F(ExtractTest, UnsafeNamesAreRefusedAndTheRunGoesOn) {
  options_.KeepOnFailure = true;
  // Five names are refused: a parent step, a parent step after a folder, a rooted path, a stream
  // name and a device name; only good.txt is written.
  Run(ArchiveBytes({File("..\\outside.txt", "evil"), File("sub/../../up.txt", "evil"), File("\\rooted.txt", "evil"),
                    File("x.txt:stream", "evil"), File("CON.txt", "evil"), File("good.txt", "good")}));
  EXPECT_EQ(ReadFile(Dest("good.txt")), "good");
  EXPECT_FALSE(fs::exists(root_ / "outside.txt"));
  EXPECT_FALSE(fs::exists(root_ / "up.txt"));
  // Exactly one item in the destination shows no refused entry made a file or a folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dest()), fs::directory_iterator()), 1);
  EXPECT_EQ(result_.FailedFiles, 5u);
  // One error box per refused entry plus one for the final summary gives six.
  EXPECT_THAT(Captions(), ElementsAre(kStrError, kStrError, kStrError, kStrError, kStrError, kStrError));
  // Not called CRC failures: the summary says what happened.
  EXPECT_EQ(host_.messages.back().text, "5 file( s ) not installed:\n5 unsafe name refused\nKept 1 installed file( s ).");
  EXPECT_EQ(host_.messages.back().icon, IconExclamation);
  EXPECT_EQ(host_.ownerStatus, host_.messages.back().text);
}

// With KeepOnFailure a bad check value fails only its own entry; the next one is still installed
// and the single message is the summary.
TEST_F(ExtractTest, CheckValueMismatchIsCountedAndTheRunGoesOn) {
  TestEntry bad = File("bad.txt", "damaged");
  bad.badCrc = true;
  options_.KeepOnFailure = true;
  Run(ArchiveBytes({bad, File("next.txt", "next")}));
  EXPECT_EQ(ReadFile(Dest("next.txt")), "next");
  EXPECT_EQ(result_.FailedFiles, 1u);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "text 65436\nKept 1 installed file( s ).");
}

TEST_F(ExtractTest, TruncatedPackageIsReportedForTheFileAndAtTheEnd) {
  std::string archive = ArchiveBytes({File("big.txt", std::string(30000, 'b')), File("after.txt", "z")});
  // Cutting at 20000 bytes ends the stream inside big.txt's 30000 bytes: two read-error boxes for
  // that file, then the summary, and after.txt is never reached.
  Run(archive.substr(0, 20000));
  EXPECT_THAT(Captions(), ElementsAre(kStrReadError, kStrReadError, kStrError));
  EXPECT_EQ(result_.ErrorCode, kErrRead);
  EXPECT_EQ(result_.FailedFiles, 1u);
  EXPECT_FALSE(fs::exists(Dest("after.txt")));
}

TEST_F(ExtractTest, UnknownMethodIsReportedTwiceAndEndsTheRun) {
  TestEntry odd = File("odd.bin", "");
  // Method 7 is one the engine does not know, so the entry cannot be decoded and the run stops
  // before after.txt.
  odd.method = 7;
  odd.packed = "zz";
  Run(ArchiveBytes({odd, File("after.txt", "z")}));
  EXPECT_THAT(Captions(), ElementsAre(kStrUnknownMethod, kStrUnknownMethod, kStrError));
  EXPECT_FALSE(fs::exists(Dest("after.txt")));
}

TEST_F(ExtractTest, EncryptedEntryWithoutPasswordFails) {
  TestEntry secret = File("secret.txt", "hidden");
  secret.encrypted = true;
  host_.passwordsTyped = {""};  // an empty input is accepted and means none
  Run(ArchiveBytes({secret}));
  ASSERT_FALSE(host_.messages.empty());
  // The numbered error text comes first, ahead of the summary.
  EXPECT_EQ(host_.messages[0].text, "Error: 131");
  EXPECT_EQ(result_.FailedFiles, 1u);
}

// A file-size limit makes the writes of the big file fail part-way.
TEST_F(ExtractTest, WriteErrorStopsTheRunWithOneMessage) {
  // The package is written before the limit is lowered, because at over 100000 bytes it would
  // itself hit the 50000-byte limit.
  WriteFile(host_.package, ArchiveBytes({File("big.txt", std::string(100000, 'w')), File("after.txt", "z")}));
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 50000;
  // Past the limit a write would raise SIGXFSZ, which kills the process by default; ignored, the
  // write returns an error the engine can report.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  ScanAndExtract();
  // Limit and handler are put back before any ASSERT can leave the test early, so later tests run
  // unlimited.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].caption, kStrError);
  EXPECT_EQ(host_.messages[0].text, "write error " + Backslashed(Dest("big.txt")));
  EXPECT_EQ(result_.FailedFiles, 1u);
  // A write error is not an archive error: the code stays 0 while the run is marked stopped.
  EXPECT_EQ(result_.ErrorCode, 0);
  EXPECT_TRUE(result_.Stopped);
  EXPECT_FALSE(fs::exists(Dest("after.txt")));
  EXPECT_EQ(host_.ownerStatus, "");  // left at once: no final report
}

// A folder in the way of a file is neither replaced nor scheduled, with or
// without a restart service, and the checked new version is not left beside it.
TEST_F(ExtractTest, FolderInTheWayOfAFileFailsAndStays) {
  // Runs once with a restart service that gives ".1" names and once with none; host_ is rebuilt
  // each pass, which also clears its package path.
  for (const char* suffix : {".1", ""}) {
    SCOPED_TRACE(suffix);
    // A folder with content in it cannot be replaced by a file or moved aside.
    fs::create_directories(Dest("busy.dll/inside"));
    host_ = RecordingHost{};
    host_.package = (root_ / "package.bin").string();
    host_.substituteSuffix = suffix;
    Run(ArchiveBytes({File("busy.dll", "new")}));
    // The open error naming the path, then the summary.
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_EQ(host_.messages[0].caption, kStrErrorOpeningFile);
    EXPECT_EQ(host_.messages[0].text, Backslashed(Dest("busy.dll")));
    EXPECT_EQ(result_.FailedFiles, 1u);
    EXPECT_TRUE(fs::is_directory(Dest("busy.dll/inside")));
    EXPECT_TRUE(host_.scheduled.empty());
    // Only the busy.dll folder remains, so no checked copy or backup was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dest()), fs::directory_iterator()), 1);
  }
}

TEST_F(ExtractTest, ArchiveWithoutFileEntriesGivesNoSummary) {
  // An archive holding only a block of another kind has no file entries, so neither a summary nor
  // a status line appears.
  Run(ArchiveBytes({}) + OtherBlock(5));
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(host_.ownerStatus, "");
}

TEST_F(ExtractTest, MissingArchiveIsReported) {
  Run("no archive in here");
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "text 65428");
  // The scan, not the run, records the missing main header.
  EXPECT_EQ(scan_.ErrorCode, kErrNoMainHeader);
}

TEST_F(ExtractTest, CancelEndsTheRunBeforeTheNextEntry) {
  // Cancel is already requested before the first entry, so nothing at all is written.
  host_.cancelRequested = true;
  Run(ArchiveBytes({File("a.txt", "a")}));
  EXPECT_FALSE(fs::exists(Dest("a.txt")));
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(result_.Cancelled);
}

// Existing files: the archive copy is dated 2025; the file on disk older or newer.
TEST_F(ExtractTest, ExistingFilesFollowThePolicy) {
  // answer is what the host returns when asked; asked says whether the question should appear at
  // all.
  struct Case {
    u8 policy, mode;
    bool diskIsNewer;
    int answer;
    bool asked, replaced;
  } cases[] = {
      {0, 2, false, 2, false, true},  {0, 2, true, 2, false, false}, {1, 2, false, 1, true, true},
      {1, 2, true, 2, true, false},   {1, 1, false, 1, false, false}, {2, 2, false, 2, false, true},
      {2, 2, true, 1, true, true},    {2, 1, true, 1, false, false}, {3, 2, false, 1, false, false},
      {4, 1, true, 2, false, true},   {1, 2, true, 5, true, false},  {1, 2, false, 5, true, true},
      {1, 0, false, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "policy " << int(c.policy) << " mode " << int(c.mode) << " newer disk "
                                      << c.diskIsNewer << " answer " << c.answer);
    WriteFile(Dest("x.txt"), "old");  // dated now, after the archive's copy
    // Without this the disk file is dated now, newer than the archive's 2025 copy; with it the
    // disk file is the older one.
    if (!c.diskIsNewer) SetModificationTime(Dest("x.txt"), 0x2A210000);  // 2001-01-01
    TestEntry e = File("x.txt", "new");
    Settings.OverwritePolicy = c.policy;
    options_.OverwriteMode = c.mode;
    host_.fileExistsAnswer = c.answer;
    host_.fileExistsAsked = 0;
    Run(ArchiveBytes({e}));
    // Mode 1 rows keep without asking. In the last row mode 0 with answer 1 keeps the file,
    // because that answer leaves the replace flag at 0 in mode 0. Answer 5 replaces only an older
    // disk file, as its two rows show.
    EXPECT_EQ(host_.fileExistsAsked, c.asked ? 1 : 0);
    EXPECT_EQ(ReadFile(Dest("x.txt")), c.replaced ? "new" : "old");
  }
}

TEST_F(ExtractTest, EqualDatesReplaceUnderPolicyZero) {
  TestEntry e = File("x.txt", "new");
  Settings.OverwritePolicy = 0;
  WriteFile(Dest("x.txt"), "old");
  // Equal stamps count as the archive copy being newer, so policy 0 replaces.
  SetModificationTime(Dest("x.txt"), e.dosTime);
  Run(ArchiveBytes({e}));
  EXPECT_EQ(ReadFile(Dest("x.txt")), "new");
}

TEST_F(ExtractTest, NoToAllKeepsEveryLaterFileWithoutAsking) {
  WriteFile(Dest("a.txt"), "old");
  WriteFile(Dest("b.txt"), "old");
  Settings.OverwritePolicy = 1;
  host_.fileExistsAnswer = 4;
  // Answer 4 is given at a.txt; b.txt is then kept without a second question.
  Run(ArchiveBytes({File("a.txt", "new"), File("b.txt", "new")}));
  EXPECT_EQ(host_.fileExistsAsked, 1);
  EXPECT_EQ(ReadFile(Dest("b.txt")), "old");
}

TEST_F(ExtractTest, QuestionTextsDescribeBothFiles) {
  WriteFile(Dest("Some File.TXT"), std::string(3000, 'o'));
  Settings.OverwritePolicy = 1;
  TestEntry e = File("Some File.TXT", std::string(5000, 'n'));
  Run(ArchiveBytes({e}));
  std::string shown = host_.lastFileExists.path.c_str();
  // The name in the question ends in "\Some File.txt", with a lower-case extension, although the
  // entry says .TXT.
  EXPECT_EQ(shown.substr(shown.size() - 14), "\\Some File.txt");
  // Sizes are whole kilobytes rounded down: 5000 bytes show as 4KB and 3000 as 2KB, followed by
  // '|' and the date.
  EXPECT_EQ(std::string(host_.lastFileExists.newInfo.c_str()), "4KB|" + std::to_string(e.dosTime));
  EXPECT_EQ(std::string(host_.lastFileExists.existingInfo.c_str()).substr(0, 4), "2KB|");
}

TEST_F(ExtractTest, UninstallLogRecordsNewExistingAndReplacedPaths) {
  WriteFile(Dest("old.txt"), "old");
  WriteFile(Dest("kept.txt"), "kept");
  Settings.OverwritePolicy = 1;
  host_.fileExistsAnswer = 1;  // replace old.txt ...
  // The log must exist and be enabled before the runs; the text is read before it is disabled and
  // released.
  CreateUninstallLog((Dest() / "!sfxunst.ini").string().c_str());
  UninstallLogEnabled = 1;
  TestEntry kept = File("kept.txt", "new");
  // sub is created for sub\new.txt, so the folder gets its own <new> line as well as the file.
  Run(ArchiveBytes({File("sub\\new.txt", "n"), Folder("empty"), File("old.txt", "new")}));
  host_.fileExistsAnswer = 2;  // ... and keep kept.txt in a second run
  Run(ArchiveBytes({kept}));
  std::string log = UninstallLog->Contents().c_str();
  UninstallLogEnabled = 0;
  ReleaseUninstallLog();

  // Each line is the full backslashed path, '=', the tag and CRLF.
  for (const char* line : {"sub=<new>", "sub\\new.txt=<new>", "empty=<new>", "old.txt=<overwrite>", "kept.txt=<exists>"})
    EXPECT_NE(log.find(Backslashed(Dest()) + "\\" + line + "\r\n"), std::string::npos) << line << "\n" << log;
}

TEST_F(ExtractTest, ProgressFollowsTheWholeArchive) {
  // Two equal 100000-byte files: the bar passes 50 at the end of the first and reaches 100 at the
  // end of the second.
  Run(ArchiveBytes({File("a.bin", std::string(100000, 'a')), File("b.bin", std::string(100000, 'b'))}));
  auto shown = [&](int percent) {
    return std::find(host_.percents.begin(), host_.percents.end(), percent) != host_.percents.end();
  };
  EXPECT_TRUE(shown(50));
  EXPECT_TRUE(shown(100));
  EXPECT_LE(host_.percents.size(), 104u);  // only changes reach the bar
}

}  // namespace
}  // namespace extract_test

namespace extract_test {
namespace {

// Each failure is named for what it was; the stub's CRC text only for CRC failures.
TEST_F(ExtractTest, FinalReportSaysWhatFailed) {
  TestEntry odd = File("odd.bin", "");
  odd.method = 7;
  odd.packed = "zz";
  TestEntry secret = File("secret.txt", "hidden");
  secret.encrypted = true;
  TestEntry shortStream = File("short.txt", "nine byte");
  TestEntry badCrc = File("bad.txt", "data");
  badCrc.badCrc = true;
  struct Case {
    const char* what;
    TestEntry entry;
    std::string summary;
  } cases[] = {
      {"unsafe", File("..\\x.txt", "x"), "1 file( s ) not installed:\n1 unsafe name refused\nRolled back: every file is as it was before."},
      {"too long", File(std::string(300, 'n'), "x"), "1 file( s ) not installed:\n1 name too long\nRolled back: every file is as it was before."},
      {"method", odd, "1 file( s ) not installed:\n1 unsupported compression method\nRolled back: every file is as it was before."},
      {"encrypted", secret, "1 file( s ) not installed:\n1 encrypted, no password given\nRolled back: every file is as it was before."},
      {"crc", badCrc, "text 65436\nRolled back: every file is as it was before."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // host_ persists across cases, so messages and status are cleared each time.
    host_.messages.clear();
    host_.ownerStatus.clear();
    host_.passwordsTyped = {""};  // asked for a password, the user gives none
    Run(ArchiveBytes({c.entry}));
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages.back().text, c.summary);
    EXPECT_EQ(result_.FailedFiles, 1u);
  }
}

// A stream shorter than its header's size with a matching check value is no
// good file: 9 bytes declared as 4 GB.
TEST_F(ExtractTest, SizeMismatchIsAFailedFile) {
  std::string archive = ArchiveBytes({File("short.txt", "nine byte")});
  // The file header starts 43 bytes before the name, and its OrigSize field sits 15 bytes into the
  // header.
  size_t orig = archive.find("short.txt") - 43 + 15;  // OrigSize of the only file header
  archive[orig + 4] = 1;                              // + 4 GB
  // The header's check value covers OrigSize: seal it again.
  uint32_t reg = 0xFFFFFFFF;
  size_t at = archive.find("short.txt") - 43;
  for (size_t i = at + 4; i < at + 4 + 39 + 9; i++) {
    reg ^= (unsigned char)archive[i];
    for (int k = 0; k < 8; k++) reg = (reg >> 1) ^ ((reg & 1) ? 0xEDB88320u : 0);
  }
  // The low 16 bits of the register are stored little-endian in the header's first two bytes.
  archive[at] = (char)(reg & 0xFF);
  archive[at + 1] = (char)((reg >> 8) & 0xFF);
  Run(archive);
  EXPECT_EQ(result_.FailedFiles, 1u);
  EXPECT_EQ(host_.messages.back().text, "1 file( s ) not installed:\n1 decoded to a size other than the one stored\nRolled back: every file is as it was before.");
}

// A file and then a folder of the same name: one message, counted as failed,
// no success line afterwards.
TEST_F(ExtractTest, FolderWhereAFileIsIsOneFailure) {
  // The folder entry cannot be made where the file already is, and the run stops there: one
  // changing-folder error, no status line, later.txt not written.
  Run(ArchiveBytes({File("same", "file"), Folder("same"), File("later.txt", "x")}));
  EXPECT_THAT(Captions(), ElementsAre(kStrErrorChangingDir));
  EXPECT_EQ(result_.FailedFiles, 1u);
  EXPECT_EQ(host_.ownerStatus, "");
  EXPECT_FALSE(fs::exists(Dest("later.txt")));
}

}  // namespace
}  // namespace extract_test

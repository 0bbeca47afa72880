// An installation over an installed tree: a file is replaced only by a checked
// new version, and a run that fails leaves the tree exactly as it was.
#include <gtest/gtest.h>

#include <map>

#include "extract/install_journal.h"
#include "extract_fixture.h"
#include "startup/settings.h"

namespace extract_test {
namespace {

TestEntry File(const std::string& name, const std::string& data) {
  TestEntry e;
  e.name = name;
  e.data = data;
  return e;
}

TestEntry Damaged(const std::string& name, const std::string& data) {
  TestEntry e = File(name, data);
  e.badCrc = true;
  return e;
}

// Every file and folder below a folder, with the files' contents.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(item.path(), root).string();
    tree[name] = item.is_directory() ? "<folder>" : ReadFile(item.path());
  }
  return tree;
}

class RollbackTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    Settings.OverwritePolicy = 4;  // replace without asking, as an upgrade in AUTO does
    WriteFile(Dest("a.txt"), "old a");
    WriteFile(Dest("b.txt"), "old b");
    WriteFile(Dest("c.txt"), "old c");
    fs::create_directories(Dest("docs"));
    WriteFile(Dest("docs/mine.txt"), "the user's own");
    before_ = Tree(Dest());
  }
  std::map<std::string, std::string> before_;
};

// A failure at the first, a middle or the last entry, or one that ends the
// run (a cut package, a wrong password, Cancel): nothing new stays, nothing
// old is lost, no name of the run's own is left.
TEST_F(RollbackTest, FailedRunLeavesTheTreeAsItWas) {
  struct Case {
    const char* what;
    std::vector<TestEntry> entries;
    size_t cutTo;  // 0: the whole archive
  } cases[] = {
      {"first", {Damaged("a.txt", "new a"), File("b.txt", "new b"), File("new/d.txt", "d")}, 0},
      {"middle", {File("a.txt", "new a"), Damaged("b.txt", "new b"), File("new/d.txt", "d")}, 0},
      {"last", {File("a.txt", "new a"), File("new/d.txt", "d"), Damaged("c.txt", "new c")}, 0},
      {"cut", {File("a.txt", "new a"), File("new/d.txt", "d"), File("c.txt", std::string(5000, 'c'))}, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string archive = ArchiveBytes(c.entries);
    Run(c.cutTo ? archive.substr(0, c.cutTo) : archive);
    EXPECT_TRUE(result_.RolledBack);
    EXPECT_EQ(result_.UndoFailures, 0);
    EXPECT_EQ(Tree(Dest()), before_);
    EXPECT_NE(host_.ownerStatus.find("Rolled back: every file is as it was before."), std::string::npos);
  }
}

TEST_F(RollbackTest, WrongPasswordAndCancelAreRolledBack) {
  TestEntry secret = File("b.txt", std::string(200, 'b'));
  secret.encrypted = true;
  secret.password = "right";
  host_.passwordsTyped = {"wrong"};
  host_.usePasswordAnswer = UsePasswordForAll;
  Run(ArchiveBytes({File("a.txt", "new a"), secret}));
  EXPECT_EQ(result_.FailedFiles, 1u);
  EXPECT_EQ(Tree(Dest()), before_);

  host_ = RecordingHost{};
  host_.package = (root_ / "package.bin").string();
  host_.cancelRequested = true;
  Run(ArchiveBytes({File("a.txt", "new a")}));
  EXPECT_TRUE(result_.Cancelled);
  EXPECT_EQ(Tree(Dest()), before_);
}

TEST_F(RollbackTest, SucceededRunReplacesAndLeavesNoBackups) {
  Run(ArchiveBytes({File("a.txt", "new a"), File("new/d.txt", "d")}));
  EXPECT_EQ(result_.FailedFiles, 0u);
  EXPECT_FALSE(result_.RolledBack);
  std::map<std::string, std::string> after = before_;
  after["a.txt"] = "new a";
  after["new"] = "<folder>";
  after["new/d.txt"] = "d";
  EXPECT_EQ(Tree(Dest()), after);
}

// The package's on-failure setting "keep": what was checked stays, the damaged
// file keeps its old version, and no backup is left.
TEST_F(RollbackTest, KeepOnFailureKeepsWhatWasInstalled) {
  options_.KeepOnFailure = true;
  Run(ArchiveBytes({File("a.txt", "new a"), Damaged("b.txt", "new b"), File("new/d.txt", "d")}));
  EXPECT_FALSE(result_.RolledBack);
  EXPECT_EQ(result_.KeptFiles, 2);
  std::map<std::string, std::string> after = before_;
  after["a.txt"] = "new a";
  after["new"] = "<folder>";
  after["new/d.txt"] = "d";
  EXPECT_EQ(Tree(Dest()), after);
  EXPECT_EQ(host_.messages.back().text, "text 65436\nKept 2 installed file( s ).");
}

// A run cut off by a power cut left a backup beside a file: the next run puts
// the old version back before it decides, here to keep what is there.
TEST_F(RollbackTest, BackupLeftByAnInterruptedRunIsRestored) {
  WriteFile(Dest("a.txt"), "half-installed a");
  WriteFile(Dest("a.txt.qxold"), "old a");
  WriteFile(Dest("a.txt.qxnew"), "half-written a");
  Settings.OverwritePolicy = 3;  // never replace
  Run(ArchiveBytes({File("a.txt", "new a")}));
  EXPECT_EQ(result_.FailedFiles, 0u);
  EXPECT_EQ(Tree(Dest()), before_);
}

TEST_F(RollbackTest, NamesOfTheRunsOwnAreRefused) {
  options_.KeepOnFailure = true;
  Run(ArchiveBytes({File("a.txt.qxold", "x"), File("b.TXT.QXNEW", "x"), File("ok.txt", "ok")}));
  EXPECT_EQ(result_.FailedFiles, 2u);
  EXPECT_EQ(result_.FailuresOf[FailUnsafeName], 2u);
  EXPECT_EQ(ReadFile(Dest("ok.txt")), "ok");
}

TEST(ReservedSuffix, MatchesOnlyTheWholeSuffix) {
  EXPECT_TRUE(HasReservedSuffix("a.dll.qxnew"));
  EXPECT_TRUE(HasReservedSuffix("A.QxOld"));
  EXPECT_TRUE(HasReservedSuffix(".qxold"));
  EXPECT_FALSE(HasReservedSuffix("qxold"));
  EXPECT_FALSE(HasReservedSuffix("a.qxolder"));
  EXPECT_FALSE(HasReservedSuffix(""));
}

}  // namespace
}  // namespace extract_test

namespace extract_test {
namespace {

// A link below the destination (a symbolic link here, a junction on Windows)
// is never written through; the destination itself may be a link.
TEST_F(ExtractTest, NothingIsWrittenThroughALink) {
  fs::create_directories(root_ / "outside");
  fs::create_directory_symlink(root_ / "outside", Dest("link"));
  options_.KeepOnFailure = true;
  Run(ArchiveBytes({File("link/evil.txt", "evil"), File("link/deeper/evil.txt", "evil"), Folder("link"),
                    File("good.txt", "good")}));
  EXPECT_TRUE(fs::is_empty(root_ / "outside"));
  EXPECT_EQ(result_.FailuresOf[FailLink], 3u);
  EXPECT_EQ(ReadFile(Dest("good.txt")), "good");
  EXPECT_NE(host_.messages[0].text.find("Path through a link refused"), std::string::npos);

  fs::path real = root_ / "real";
  fs::create_directories(real);
  fs::remove_all(dest_);
  fs::create_directory_symlink(real, dest_);
  Run(ArchiveBytes({File("a.txt", "a")}));
  EXPECT_EQ(ReadFile(real / "a.txt"), "a");
}

// Two entries that Windows would take for one file: the second is reported.
TEST_F(ExtractTest, SecondEntryOfTheSameNameIsRefused) {
  options_.KeepOnFailure = true;
  Run(ArchiveBytes({File("docs/Read.txt", "first"), File("DOCS/read.TXT", "second"), File("b.txt", "b")}));
  EXPECT_EQ(ReadFile(Dest("docs/Read.txt")), "first");
  EXPECT_EQ(result_.FailuresOf[FailDuplicate], 1u);
  EXPECT_EQ(result_.FailedFiles, 1u);
}

}  // namespace
}  // namespace extract_test

namespace extract_test {
namespace {

// A file in use waits for the restart; when its replacement cannot be
// scheduled the run has not installed it: the waiting copy goes, the file
// counts as failed, and the run is rolled back (or keeps the rest).
TEST(InstallJournal, WaitingFileThatCannotBeScheduledIsNotInstalled) {
  char pattern[] = "/tmp/qx-journal-XXXXXX";
  fs::path root = mkdtemp(pattern);
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    WriteFile(root / "busy.dll", "old");
    WriteFile(root / "busy.dll.qxnew", "new");
    std::string waiting = (root / "busy.dll.qxnew").string(), target = (root / "busy.dll").string();
    RecordingHost host;
    host.substituteSuffix = ".1";
    host.restartFails = fails;
    TInstallJournal journal;
    journal.FileWaiting(waiting.c_str(), target.c_str());
    EXPECT_EQ(journal.ScheduleWaiting(host), fails ? 1 : 0);
    EXPECT_FALSE(fs::exists(waiting));  // renamed for the restart, or deleted
    EXPECT_EQ(fs::exists(root / "busy.dll.1"), !fails);
    // Another file failing later rolls the run back: the scheduled
    // replacement loses its file and does nothing at the restart.
    EXPECT_EQ(journal.RollBack(), 0);
    EXPECT_FALSE(fs::exists(root / "busy.dll.1"));
    EXPECT_EQ(ReadFile(root / "busy.dll"), "old");
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace extract_test

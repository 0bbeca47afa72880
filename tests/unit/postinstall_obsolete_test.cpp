// An upgrade removes the files the earlier version created and this one no
// longer ships, and nothing else: not what the user had before, not what
// lies outside the installation folder, not what a link leads to.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "postinstall/log_carry_over.h"
#include "postinstall/obsolete_files.h"
#include "postinstall_steps_fixture.h"

namespace {

class ObsoleteFilesTest : public PostInstallTest {
 protected:
  std::string Native(const std::string& relative) const { return native_ + "/" + relative; }
  Text Path(const std::string& relative) const {
    std::string path = root_ + "\\" + relative;
    for (char& c : path)
      if (c == '/') c = '\\';
    return Text(path.c_str());
  }
  void MakeFile(const std::string& relative) { std::ofstream(Native(relative)) << relative; }
  void MakeFolder(const std::string& relative) { ASSERT_EQ(mkdir(Native(relative).c_str(), 0755), 0); }
  bool Exists(const std::string& relative) const {
    struct stat st;
    return lstat(Native(relative).c_str(), &st) == 0;
  }
};

TEST_F(ObsoleteFilesTest, OnlyWhatTheEarlierVersionMadeAndTheNewOneDropped) {
  char outsideDir[] = "/tmp/qx_outside_XXXXXX";
  ASSERT_TRUE(mkdtemp(outsideDir));
  std::string outside = std::string(outsideDir) + "/kept.txt";
  std::ofstream(outside) << "outside";
  MakeFolder("app");
  for (const char* f : {"app/kept.txt", "app/changed.txt", "app/dropped.txt", "app/mine.txt"}) MakeFile(f);
  MakeFolder("app/old");
  MakeFile("app/old/gone.txt");
  MakeFolder("app/shared");
  MakeFile("app/shared/dropped.txt");
  MakeFile("app/shared/users.txt");  // made later by the program: the folder stays
  // A link where the earlier version had a folder leads out of the folder.
  MakeFolder("target");
  MakeFile("target/x.txt");
  ASSERT_EQ(symlink(Native("target").c_str(), Native("app/linked").c_str()), 0);

  TUninstallLog earlier("unused"), log("unused");
  earlier.WriteString("Installation", "Id", "Hello");
  for (const char* f : {"app", "app/kept.txt", "app/changed.txt", "app/dropped.txt", "app/old", "app/old/gone.txt",
                        "app/shared", "app/shared/dropped.txt", "app/linked", "app/linked/x.txt"})
    earlier.Note(Path(f), "<new>");
  earlier.Note(Path("app/mine.txt"), "<exists>");  // the user's, before version 1
  Text outsidePath(outside.c_str());
  earlier.Note(outsidePath, "<new>");
  log.WriteString("Installation", "Id", "Hello");
  for (const char* f : {"app", "app/kept.txt", "app/changed.txt"}) log.Note(Path(f), "<exists>");

  EXPECT_EQ(RemoveObsoleteFiles(log, earlier, Path("app")), 4);
  for (const char* gone : {"app/dropped.txt", "app/old/gone.txt", "app/old", "app/shared/dropped.txt"})
    EXPECT_FALSE(Exists(gone)) << gone;
  for (const char* kept : {"app/kept.txt", "app/changed.txt", "app/mine.txt", "app/shared", "app/shared/users.txt",
                           "app/linked", "target/x.txt"})
    EXPECT_TRUE(Exists(kept)) << kept;
  EXPECT_EQ(access(outside.c_str(), F_OK), 0);

  // What is gone leaves the record; what stayed is still there for the uninstaller.
  EXPECT_TRUE(earlier.ReadString("Files", Path("app/dropped.txt")).Empty());
  EXPECT_TRUE(earlier.ReadString("Files", Path("app/old")).Empty());
  EXPECT_EQ(earlier.ReadString("Files", Path("app/shared")), "<new>");
  EXPECT_EQ(earlier.ReadString("Files", Path("app/linked/x.txt")), "<new>");
  EXPECT_EQ(earlier.ReadString("Files", outsidePath), "<new>");
  EXPECT_EQ(system(("rm -rf '" + std::string(outsideDir) + "'").c_str()), 0);
}

// On the disk: another product's log in the folder is left alone, the same
// product's is merged with its dropped files removed, or kept on request.
TEST_F(ObsoleteFilesTest, MergeOnDiskRemovesForTheSameProductOnly) {
  struct Case {
    const char* earlierId;
    bool removeObsolete;
    bool dropped;  // the dropped file is still there afterwards
  } cases[] = {{"Hello", true, false}, {"Other", true, true}, {"Hello", false, true}};
  for (const Case& c : cases) {
    MakeFile("dropped.txt");
    TUninstallLog earlier(Path("!sfxunst.ini"));
    earlier.WriteString("Installation", "Name", "Hello 1.0");
    earlier.WriteString("Installation", "Id", c.earlierId);
    earlier.Note(Path("dropped.txt"), "<new>");
    ASSERT_TRUE(earlier.Save());
    TUninstallLog log(Path("!sfxunst.ini"));
    log.WriteString("Installation", "Name", "Hello 2.0");
    log.WriteString("Installation", "Id", "Hello");
    MergeEarlierLogOnDisk(log, Text(root_.c_str()), c.removeObsolete);
    EXPECT_EQ(Exists("dropped.txt"), c.dropped) << c.earlierId << " " << c.removeObsolete;
    // Kept files stay in the merged record; another product's are not taken.
    bool recorded = !log.ReadString("Files", Path("dropped.txt")).Empty();
    EXPECT_EQ(recorded, c.dropped && std::string(c.earlierId) == "Hello");
    unlink(Native("dropped.txt").c_str());
  }
}

}  // namespace

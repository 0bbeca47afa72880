// Creating a file below a trusted folder: the file must lie where its name
// says, whatever links the folders below the trusted one have become.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_io.h"

namespace fs = std::filesystem;

// The length passed is that of the trusted prefix, separator included. Only the components after
// it are checked, so the link named chosen inside the prefix is followed. dest/link after the
// prefix makes creation fail.
TEST(FileCreateNewBelow, RefusesWhatALinkBelowTheTrustedFolderLeadsElsewhere) {
  char pattern[] = "/tmp/qx-below-XXXXXX";
  fs::path root = mkdtemp(pattern);
  fs::create_directories(root / "dest/in");
  fs::create_directories(root / "outside");
  fs::create_directory_symlink(root / "outside", root / "dest/link");
  fs::create_directory_symlink(root / "dest", root / "chosen");  // the user's own link as destination
  struct Case {
    std::string trusted, rest;
    bool created;
  } cases[] = {
      {(root / "dest").string() + "\\", "in\\a.qxnew", true},
      {(root / "dest").string() + "\\", "b.qxnew", true},
      {(root / "dest").string() + "\\", "link\\c.qxnew", false},
      {(root / "chosen").string() + "\\", "in\\d.qxnew", true},
  };
  for (const Case& c : cases) {
    std::string path = c.trusted + c.rest;
    FileHandle file = FileCreateNewBelow(path.c_str(), (i32)c.trusted.size());
    EXPECT_EQ(file != nullptr, c.created) << path;
    if (file) FileClose(file);
  }
  // An empty outside folder shows that c.qxnew was not created through the link.
  EXPECT_TRUE(fs::is_empty(root / "outside"));
  EXPECT_TRUE(fs::exists(root / "dest/in/a.qxnew"));
  EXPECT_TRUE(fs::exists(root / "dest/in/d.qxnew"));
  fs::remove_all(root);
}

// An empty folder is deleted like a file. A path through a link, or a missing file, returns false.
TEST(FileDeleteBelow, DeletesOnlyWhereTheNameSays) {
  char pattern[] = "/tmp/qx-below-XXXXXX";
  fs::path root = mkdtemp(pattern);
  fs::create_directories(root / "dest/in/empty");
  fs::create_directories(root / "outside");
  for (const char* f : {"dest/in/a.txt", "outside/b.txt"}) std::ofstream(root / f) << f;
  fs::create_directory_symlink(root / "outside", root / "dest/link");
  std::string trusted = (root / "dest").string() + "\\";
  struct Case {
    const char* rest;
    bool deleted;
  } cases[] = {{"in\\a.txt", true}, {"in\\empty", true}, {"link\\b.txt", false}, {"in\\missing.txt", false}};
  for (const Case& c : cases)
    EXPECT_EQ(FileDeleteBelow((trusted + c.rest).c_str(), (i32)trusted.size()), c.deleted) << c.rest;
  EXPECT_FALSE(fs::exists(root / "dest/in/a.txt"));
  EXPECT_FALSE(fs::exists(root / "dest/in/empty"));
  // b.txt survives, so the link below the trusted folder was not followed.
  EXPECT_TRUE(fs::exists(root / "outside/b.txt"));
  fs::remove_all(root);
}

// Creating a file below a trusted folder: the file must lie where its name
// says, whatever links the folders below the trusted one have become.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"

namespace fs = std::filesystem;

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
  EXPECT_TRUE(fs::is_empty(root / "outside"));
  EXPECT_TRUE(fs::exists(root / "dest/in/a.qxnew"));
  EXPECT_TRUE(fs::exists(root / "dest/in/d.qxnew"));
  fs::remove_all(root);
}

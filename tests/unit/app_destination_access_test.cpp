// Which installation folders get an access list of their own, and where the
// missing part of a destination begins.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/destination_access.h"

namespace {

namespace fs = std::filesystem;

TEST(DestinationAccess, OnlyFoldersOutsideTheInheritingOnesGetTheirOwnList) {
  TextList inheriting;
  inheriting.Add("C:\\Program Files");
  inheriting.Add("C:\\Windows\\");
  inheriting.Add("C:\\Users\\ann");
  struct Case {
    const char* folder;
    bool ownList;
  } cases[] = {
      {"C:\\Program Files\\App", false},
      {"c:\\program files\\Vendor\\App\\", false},  // letter case and a trailing "\"
      {"C:\\Windows\\App", false},
      {"C:\\Users\\ann\\AppData\\Local\\App", false},
      {"C:\\Program Files", false},
      {"C:\\Tools\\App", true},  // a drive's own folders: every user may write there
      {"C:\\ProgramData\\App", true},
      {"C:\\Program Files Extra\\App", true},  // a name that only starts like one
      {"C:\\Users\\annette\\App", true},
      {"D:\\Games", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NeedsOwnAccessList(c.folder, inheriting), c.ownList) << c.folder;
}

TEST(DestinationAccess, OutermostMissingFolderIsTheOneOthersInheritFrom) {
  char pattern[] = "/tmp/qx-access-XXXXXX";
  std::string root = mkdtemp(pattern);
  fs::create_directories(root + "/have/also");
  EXPECT_EQ(OutermostMissingFolder((root + "\\have\\new\\deeper").c_str()), (root + "\\have\\new").c_str());
  EXPECT_EQ(OutermostMissingFolder((root + "\\have\\new\\").c_str()), (root + "\\have\\new").c_str());
  EXPECT_TRUE(OutermostMissingFolder((root + "\\have\\also").c_str()).Empty());
  fs::remove_all(root);
}

}  // namespace

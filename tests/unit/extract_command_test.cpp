// quorvix extract: the engine behind a terminal, with its exit status.
#include <gtest/gtest.h>

#include "builder/commands/extract_command.h"
#include "extract_fixture.h"

namespace extract_test {
namespace {

class ExtractCommandTest : public ExtractTest {
 protected:
  int Extract(const std::string& archive, const std::string& overwrite = "") {
    WriteFile(host_.package, archive);
    ExtractArguments args;
    args.package = host_.package;
    args.output = (root_ / "out").string();
    args.overwrite = overwrite;
    return RunExtract(args);
  }
};

TEST_F(ExtractCommandTest, InstallsIntoTheOutputFolder) {
  TestEntry e;
  e.name = "docs\\a.txt";
  e.data = "alpha";
  EXPECT_EQ(Extract(ArchiveBytes({e})), 0);
  EXPECT_EQ(ReadFile(root_ / "out/docs/a.txt"), "alpha");

  e.data = "changed";
  EXPECT_EQ(Extract(ArchiveBytes({e}), "never"), 0);
  EXPECT_EQ(ReadFile(root_ / "out/docs/a.txt"), "alpha");
  EXPECT_EQ(Extract(ArchiveBytes({e}), "always"), 0);
  EXPECT_EQ(ReadFile(root_ / "out/docs/a.txt"), "changed");
}

TEST_F(ExtractCommandTest, FailuresGiveExitStatusOne) {
  TestEntry bad;
  bad.name = "bad.txt";
  bad.data = "x";
  bad.badCrc = true;
  EXPECT_EQ(Extract(ArchiveBytes({bad})), 1);
  EXPECT_EQ(Extract("no archive here"), 1);
  TestEntry evil;
  evil.name = "..\\evil.txt";
  EXPECT_EQ(Extract(ArchiveBytes({evil})), 1);
  EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
}

}  // namespace
}  // namespace extract_test

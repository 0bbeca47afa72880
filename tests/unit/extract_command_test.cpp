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

  // A file header that fails its check: not a quiet end of the archive.
  TestEntry a, b;
  a.name = "a.txt";
  b.name = "b.txt";
  std::string archive = ArchiveBytes({a, b});
  archive[archive.rfind("b.txt")] ^= 1;
  EXPECT_EQ(Extract(archive), 1);
  archive = ArchiveBytes({a});
  archive[archive.rfind("a.txt")] ^= 1;  // the first header: nothing at all installed
  EXPECT_EQ(Extract(archive), 1);
}

// Names are written as UTF-8 on Linux, as list shows them.
TEST_F(ExtractCommandTest, NamesAreWrittenAsUtf8) {
  TestEntry e;
  e.name = "\xD6\xD0\\\xCE\xC4.txt";  // 中\文.txt in code page 936
  e.data = "zh";
  EXPECT_EQ(Extract(ArchiveBytes({e})), 0);
  EXPECT_EQ(ReadFile(root_ / "out" / "\xE4\xB8\xAD" / "\xE6\x96\x87.txt"), "zh");
}

}  // namespace
}  // namespace extract_test

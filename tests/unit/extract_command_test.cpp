// quorvix extract: the engine behind a terminal, with its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "builder/commands/extract_command.h"
#include "extract_fixture.h"

namespace extract_test {
namespace {

class ExtractCommandTest : public ExtractTest {
 protected:
  int Extract(const std::string& archive, const std::string& overwrite = "", const std::string& password = "",
              int codePage = 936) {
    WriteFile(host_.package, archive);
    ExtractArguments args;
    args.codePage = codePage;
    args.package = host_.package;
    args.output = (root_ / "out").string();
    args.overwrite = overwrite;
    if (!password.empty()) {
      args.passwordFile = (root_ / "password.txt").string();
      WriteFile(args.passwordFile, password + "\n");
    }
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

// A western package's names (OEM page 850) read as code page 936 would be
// written with the wrong characters: nothing is extracted without --codepage.
TEST_F(ExtractCommandTest, NamesOfAnotherCodePageNeedTheRightCodePage) {
  TestEntry e;
  e.name = "Caf\x82.txt";
  e.data = "coffee";
  EXPECT_EQ(Extract(ArchiveBytes({e})), 1);
  EXPECT_FALSE(fs::exists(root_ / "out") && !fs::is_empty(root_ / "out"));
  EXPECT_EQ(Extract(ArchiveBytes({e}), "", "", 1252), 0);
  EXPECT_EQ(ReadFile(root_ / "out/Caf\xC3\xA9.txt"), "coffee");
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

// An encrypted package: the right password from the file installs it, a
// wrong one fails every encrypted file, none (no terminal to ask at) installs
// nothing of it.
TEST_F(ExtractCommandTest, EncryptedPackageNeedsItsPassword) {
  TestEntry e;
  e.name = "secret.txt";
  e.data = std::string(3000, 's');
  e.encrypted = true;
  e.password = "right";
  std::string archive = ArchiveBytes({e});
  EXPECT_EQ(Extract(archive, "always", "right"), 0);
  EXPECT_EQ(ReadFile(root_ / "out/secret.txt"), e.data);
  EXPECT_EQ(Extract(archive, "always", "wrong"), 1);
  int savedInput = dup(0), nothing = open("/dev/null", O_RDONLY);  // no terminal, even when the tests have one
  dup2(nothing, 0);
  EXPECT_EQ(Extract(archive, "always"), 1);
  dup2(savedInput, 0);
  close(savedInput);
  close(nothing);
  EXPECT_EQ(Extract(archive, "always", std::string(25, 'x')), 1);  // longer than the installer reads
}

}  // namespace
}  // namespace extract_test

namespace extract_test {
namespace {

// --overwrite ask: the terminal's letters give the installer's five answers;
// anything else asks again, and the end of input keeps the file.
TEST(TerminalQuestions, LettersGiveTheFiveAnswers) {
  struct Case {
    const char* input;
    FileExistsAnswer expected;
  } cases[] = {{"y\n", ReplaceThisFile}, {"n\n", KeepThisFile},       {"a\n", ReplaceAllFiles},
               {"o\n", KeepAllFiles},    {"f\n", ReplaceOlderFiles}, {"maybe\nyes\ny\n", ReplaceThisFile},
               {"", KeepThisFile}};
  for (const Case& c : cases) {
    std::istringstream input(c.input);
    std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
    TerminalExtractHost host("package.exe", false);
    FileExistsQuestion question;
    question.path = Text("C:\\Dest\\A.txt");
    FileExistsAnswer answer = host.AskFileExists(question);
    std::cin.rdbuf(saved);
    EXPECT_EQ(answer, c.expected) << c.input;
  }
}

}  // namespace
}  // namespace extract_test

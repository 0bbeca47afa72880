/*
 * Tests for the path text helpers, the file helpers and the uninstall log writer. The Scratch
 * fixture makes a temporary folder, names it with backslashes as the stub names paths, and creates
 * files through the native path. It switches the uninstall log off before and after each test so
 * that no log carries over. ForceFolder writes to the log only while UninstallLogEnabled is set.
 * ReleaseUninstallLog writes the log to disk and clears UninstallLog, while DiscardUninstallLog
 * drops it unwritten.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "common/path_text.h"
#include "platform/file_helpers.h"
#include "platform/file_io.h"
#include "postinstall/uninstall_log.h"
#include "text_printer.h"

namespace {

struct TextCase {
  const char* in;
  const char* out;
};

TEST(PathText, TextOperations) {
  // Empty stays empty, and a backslash is added only where one is missing.
  const TextCase addBackslash[] = {{"", ""}, {"C:", "C:\\"}, {"C:\\", "C:\\"}, {"a\\b", "a\\b\\"}};
  for (const TextCase& c : addBackslash) EXPECT_EQ(AddBackslash(c.in), c.out) << c.in;

  // Per the cases, every quote is removed first, and the result is quoted only if it holds a
  // space.
  const TextCase quoteIfSpaces[] = {
      {"", ""},
      {"C:\\My App\\a.exe", "\"C:\\My App\\a.exe\""},
      {"\"C:\\My App\\a.exe\"", "\"C:\\My App\\a.exe\""},  // quoted once
      {"\"C:\\App\\a.exe\"", "C:\\App\\a.exe"},            // no spaces: quotes go
      {"a\"b", "ab"},
  };
  for (const TextCase& c : quoteIfSpaces) EXPECT_EQ(QuoteIfSpaces(c.in), c.out) << c.in;
  // Trailing NULs are dropped before the test for spaces.
  EXPECT_EQ(QuoteIfSpaces(Text("a b\0\0", 5)), "\"a b\"");

  EXPECT_EQ(StripTrailingNuls(Text("ab\0c\0\0", 6)), Text("ab\0c", 4));
  EXPECT_EQ(StripTrailingNuls(Text("\0\0", 2)), "");
  EXPECT_EQ(Unquote("\"a\" \"b\""), "a b");
  Text t("a-b--c-");
  RemoveChar(t, '-');
  EXPECT_EQ(t, "abc");

  // TextFromBuffer stops at the first NUL or at the given length, whichever comes first.
  EXPECT_EQ(TextFromBuffer("abc\0def", 7), "abc");
  EXPECT_EQ(TextFromBuffer("abcdef", 3), "abc");
  EXPECT_EQ(TextFromBuffer("", 0), "");
  Text slashes("a/b\\c/");
  SlashesToBackslashes(slashes);
  EXPECT_EQ(slashes, "a\\b\\c\\");
}

// The extraction and the replacement at restart cut a path at its last "\"
// only; the folder part of a setting's path also ends at a drive's ":".
TEST(PathText, FolderPartsAndSeparators) {
  struct Case {
    const char* path;
    i32 folderPartLength;
    const char* upToLastBackslash;
    bool hasSeparator;
  };
  // FolderPartLength counts through the last backslash or drive colon; UpToLastBackslash ignores
  // colons and forward slashes; HasFolderSeparator accepts either slash but not a colon.
  const Case cases[] = {
      {"C:\\a\\b.txt", 5, "C:\\a\\", true},
      {"C:b.txt", 2, "", false},
      {"a/b", 0, "", true},
      {"a\\b:c", 4, "a\\", true},
      {"name", 0, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderPartLength(c.path), c.folderPartLength) << c.path;
    EXPECT_EQ(UpToLastBackslash(c.path), c.upToLastBackslash) << c.path;
    EXPECT_EQ(HasFolderSeparator(c.path), c.hasSeparator) << c.path;
  }
}

TEST(PathText, CapitalizeWordsRaisesOnlyAsciiLetters) {
  // A letter at the start, or after a space or either slash, is raised, and every other ASCII
  // letter is lowered, so READ me.TXT becomes Read Me.txt.
  const TextCase cases[] = {
      {"C:\\PROGRAM FILES\\my app/READ me.TXT", "C:\\Program Files\\My App/Read Me.txt"},
      {"x \xe9t\xe9 /\xe0", "X \xe9t\xe9 /\xe0"},  // non-ASCII letters stay as they are
      {"", ""},
      {"  a", "  A"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(CapitalizeWords(c.in), c.out) << c.in;
}

TEST(PathText, DigitsValue) {
  struct Case {
    const char* text;
    i32 value;
  } cases[] = {
      {"", 0},           {"abc", 0},   {"$I12a3", 123},          {"-5", 5},
      {"2147483647", 2147483647},     {"4294967295", -1},       // all 32 bits, for a DWORD
      {"4294967296", 0}, {"99999999999999999999999", 0},         // too big: no number
      {"0000000000000000000000042", 42},
  };
  for (const auto& c : cases) EXPECT_EQ(DigitsValue(c.text), c.value) << c.text;
}

TEST(FileHelpers, IsDriveRoot) {
  struct Case {
    const char* path;
    bool root;
  } cases[] = {
      {"C:\\", true},           {"C:", true},         {"c:\\x", false},
      {"\\\\server\\share", true}, {"\\\\server\\share\\", true}, {"\\\\server\\share\\d", false},
      {"\\\\server", false},    {"", false},          {"\\tmp", false},  // made absolute: no drive natively
      {".", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDriveRoot(c.path), c.root) << c.path;
}

// A scratch folder, named with "\" separators as the stub names paths.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/qx_helpers_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    native_ = dir;
    root_ = Backslashes(native_);
    UninstallLogEnabled = 0;
  }
  void TearDown() override {
    DiscardUninstallLog();
    UninstallLogEnabled = 0;
    std::string command = "rm -rf '" + native_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  static std::string Backslashes(std::string s) {
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }
  std::string Path(const std::string& relative) { return root_ + "\\" + relative; }
  void MakeFile(const std::string& relative, const std::string& contents) {
    FILE* f = fopen((native_ + "/" + relative).c_str(), "wb");
    fputs(contents.c_str(), f);
    fclose(f);
  }
  std::string native_, root_;
};

TEST_F(Scratch, PathAndFolderExistence) {
  ASSERT_TRUE(MakeFolder(Path("empty").c_str()));
  MakeFile("file.txt", "x");
  EXPECT_TRUE(PathExists("C:\\"));
  EXPECT_TRUE(PathExists(Path("empty\\").c_str()));  // found through "*.*"
  EXPECT_TRUE(PathExists(Path("empty").c_str()));
  EXPECT_TRUE(PathExists(native_.c_str()));           // "/" read as "\"
  EXPECT_TRUE(PathExists(Path("file.txt").c_str()));
  EXPECT_FALSE(PathExists(Path("missing\\").c_str()));
  EXPECT_FALSE(PathExists(Path("missing").c_str()));

  // A quoted path with a trailing backslash is still found as a folder.
  EXPECT_TRUE(FolderExists(("\"" + Path("empty\\") + "\"").c_str()));
  EXPECT_FALSE(FolderExists(Path("file.txt").c_str()));
  EXPECT_FALSE(FolderExists(Path("missing").c_str()));
}

TEST_F(Scratch, ForceFolderCreatesAndLogsOutermostFirst) {
  ASSERT_TRUE(MakeFolder(Path("A").c_str()));
  // The log is held in memory; nothing reaches disk until it is released.
  CreateUninstallLog(Path("log.ini").c_str());
  UninstallLogEnabled = 1;
  ForceFolder(Path("A\\B\\C\\").c_str(), ActiveUninstallLog());
  EXPECT_TRUE(FolderExists(Path("A\\B\\C").c_str()));
  // A already exists, so only A\B and A\B\C are new; they are logged outermost first, without
  // trailing backslash, each with the value <new>.
  std::string expected = "[Files]\r\n" + Path("A\\B") + "=<new>\r\n" + Path("A\\B\\C") + "=<new>\r\n\r\n";
  EXPECT_EQ(UninstallLog->Contents(), expected.c_str());

  // Existing folders, and paths too short to be folders, log nothing.
  ForceFolder(Path("A\\B").c_str(), ActiveUninstallLog());
  ForceFolder("C:", ActiveUninstallLog());
  ForceFolder("", ActiveUninstallLog());
  EXPECT_EQ(UninstallLog->Contents(), expected.c_str());

  // Without the log enabled the folders are still made.
  UninstallLogEnabled = 0;
  ForceFolder(Path("X\\Y").c_str(), ActiveUninstallLog());
  EXPECT_TRUE(FolderExists(Path("X\\Y").c_str()));
  EXPECT_EQ(UninstallLog->Contents(), expected.c_str());
}

TEST_F(Scratch, ReleasingTheUninstallLogWritesItInOnePiece) {
  CreateUninstallLog(Path("!sfxunst.ini").c_str());
  UninstallLog->WriteString("Installation", "Name", "Product");
  // Release writes the whole file at once and sets UninstallLog to null.
  EXPECT_TRUE(ReleaseUninstallLog());
  EXPECT_EQ(UninstallLog, nullptr);
  FILE* f = fopen((native_ + "/!sfxunst.ini").c_str(), "rb");
  ASSERT_TRUE(f);
  char buffer[100] = {};
  fread(buffer, 1, sizeof buffer - 1, f);
  fclose(f);
  EXPECT_STREQ(buffer, "[Installation]\r\nName=Product\r\n\r\n");

  CreateUninstallLog(Path("never.ini").c_str());
  DiscardUninstallLog();
  EXPECT_FALSE(PathExists(Path("never.ini").c_str()));
  EXPECT_FALSE(ReleaseUninstallLog());  // nothing to release
}

TEST_F(Scratch, ForceFolderUnderAFileFailsQuietly) {
  MakeFile("file.txt", "x");
  // Creating a folder below a file fails without stopping the test, and no folder appears.
  ForceFolder(Path("file.txt\\sub").c_str(), ActiveUninstallLog());
  EXPECT_FALSE(FolderExists(Path("file.txt\\sub").c_str()));
}

TEST_F(Scratch, FileDosTimeAndSize) {
  MakeFile("a.txt", "hello");
  struct tm when = {};
  when.tm_year = 2021 - 1900;
  when.tm_mon = 6;  // July
  when.tm_mday = 15;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  when.tm_isdst = -1;
  // Both access and modification times are set to the moment built above.
  struct timeval times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
  ASSERT_EQ(utimes((native_ + "/a.txt").c_str(), times), 0);

  u32 size = 77;
  u32 dos = FileDosTimeAndSize(Path("a.txt").c_str(), size);
  EXPECT_EQ(size, 5u);
  // The DOS date packs years since 1980 (41) from bit 9, month 7 from bit 5 and day 15 in the low
  // bits; the time packs hour, minute and half the seconds, so 31 seconds become 15.
  EXPECT_EQ(dos >> 16, (u32)((41 << 9) | (7 << 5) | 15));
  EXPECT_EQ(dos & 0xFFFF, (u32)((13 << 11) | (45 << 5) | 15));  // seconds in 2-second steps

  size = 77;
  EXPECT_EQ(FileDosTimeAndSize(Path("*.txt").c_str(), size), dos);  // the first match of a pattern
  EXPECT_EQ(size, 5u);
  size = 77;
  // Without a match the result is 0 and size keeps its old value.
  EXPECT_EQ(FileDosTimeAndSize(Path("none.txt").c_str(), size), 0u);
  EXPECT_EQ(size, 77u);  // untouched
}

// Sections and keys keep the order and spelling of their first write, while names match ignoring
// case, so a later write to the same key replaces its value in place.
TEST(UninstallLogWriter, SectionsAndKeysInFirstWrittenOrder) {
  TUninstallLog log("x.ini");
  log.WriteString("Installation", "Date", "2026-12-13");
  log.WriteString("Files", "C:\\App\\a.txt", "<new>");
  log.WriteString("installation", "Name", "Product");
  log.WriteString("FILES", "c:\\app\\A.TXT", "<overwrite>");  // same key: replaced in place
  log.WriteString("Files", "C:\\App\\b.txt", "<exists>");
  EXPECT_EQ(log.Contents(),
            "[Installation]\r\nDate=2026-12-13\r\nName=Product\r\n\r\n"
            "[Files]\r\nC:\\App\\a.txt=<overwrite>\r\nC:\\App\\b.txt=<exists>\r\n\r\n");
}

}  // namespace

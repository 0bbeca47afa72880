/*
 * Tests the helpers that turn a run-after command into something to start: URL and absolute-path
 * detection, taking a program's folder, resolving a command against the destination folder,
 * splitting it into program and parameters, and folder-map redirection. The RunCommands fixture
 * swaps the global SystemLookups for fixed Windows, system and temp folders. It restores them and
 * clears FolderMap after each test, so one test cannot leak into the next.
 */
#include <gtest/gtest.h>

#include "platform/system_lookups.h"
#include "postinstall/run_after.h"
#include "startup/folder_map.h"
#include "startup/settings.h"
#include "text_printer.h"

namespace {

Text FakeWindows() { return "C:\\WINDOWS"; }
Text FakeSystem() { return "C:\\WINDOWS\\SYSTEM32"; }
Text FakeTemp() { return "C:\\TEMP\\"; }
// Every registry lookup fails, so only the fixed folders feed placeholder expansion.
bool NoRegistry(RegistryRoot, const char*, const char*, RegistryAccess, Text&) { return false; }
void NoEnvironment(TextList& entries) { entries.Clear(); }

class RunCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SystemLookups;
    // The initializer order has to match the field order of TSystemLookups.
    SystemLookups = {NoRegistry, FakeWindows, FakeSystem, FakeTemp, NoEnvironment};
  }
  void TearDown() override {
    SystemLookups = saved_;
    FolderMap.Clear();
  }
  TSystemLookups saved_;
};

// Only http and ftp schemes count, in any case, while https and mailto do not. A drive letter or a
// UNC start is absolute, but a single leading backslash is not.
TEST(RunAfter, AbsoluteOrUrl) {
  struct Case {
    const char* text;
    bool absolute;
  } cases[] = {
      {"http://example.com", true}, {"HTTP://example.com", true}, {"ftp:x", true},
      {"https://example.com", false}, {"mailto:a@b", false}, {"C:\\x.exe", true},
      {"c:", true}, {"\\\\server\\share\\x.exe", true}, {"\\x.exe", false},
      {"x", false}, {"", false}, {"app.exe", false}, {"http", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAbsoluteOrUrl(c.text), c.absolute) << c.text;
}

TEST(RunAfter, ProgramFolder) {
  struct Case {
    const char* program;
    const char* folder;
  } cases[] = {
      {"C:\\App\\app.exe", "C:\\App"}, {"C:\\app.exe", "C:\\"}, {"C:app.exe", "C:"},
      {"\\\\srv\\share\\x.exe", "\\\\srv\\share"}, {"\\\\x.exe", "\\\\"}, {"app.exe", ""},
      {"C:\\My App\\sub\\", "C:\\My App\\sub"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramFolder(c.program), c.folder) << c.program;
}

// A relative program is joined to the destination and quoted, with its parameters left outside the
// quotes. An http URL is quoted whole, https is treated as a relative file, and an absolute path
// is returned unchanged.
TEST_F(RunCommands, ResolveAgainstTheDestination) {
  struct Case {
    const char* command;
    const char* resolved;
  } cases[] = {
      {"readme.txt", "\"C:\\My App\\readme.txt\""},
      {"http://example.com/a b", "\"http://example.com/a b\""},
      {"https://example.com", "\"C:\\My App\\https://example.com\""},
      {"app.exe /s", "\"C:\\My App\\app.exe\" /s"},
      {"D:\\Tools\\t.exe", "D:\\Tools\\t.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveCommand(c.command, "C:\\My App"), c.resolved) << c.command;
}

// The program is quoted only when the command quoted it, and placeholders in the parameters are
// expanded.
TEST_F(RunCommands, SplitAgainstTheDestination) {
  Text program, parameters;
  SplitCommand("app.exe /s", "C:\\App", program, parameters);
  EXPECT_EQ(program, "C:\\App\\app.exe");
  EXPECT_EQ(parameters, "/s");
  EXPECT_EQ(CommandLine(program, parameters), "C:\\App\\app.exe /s");

  SplitCommand("\"my tool.exe\" /x <WINDIR>", "C:\\App", program, parameters);
  EXPECT_EQ(program, "\"C:\\App\\my tool.exe\"");
  EXPECT_EQ(parameters, "/x C:\\WINDOWS");
  EXPECT_EQ(CommandLine(program, parameters), "\"C:\\App\\my tool.exe\" /x C:\\WINDOWS");
}

// A folder-map key is placed in its own folder: whole when the command is the
// key itself, split when parameters follow.
TEST_F(RunCommands, FolderMapSendsAProgramElsewhere) {
  // A folder-mapped program comes back unquoted, unlike an ordinary relative one.
  FolderMap.Add("tool.exe=<WINSYSDIR>");
  EXPECT_EQ(ResolveCommand("tool.exe", "C:\\App"), "C:\\WINDOWS\\SYSTEM32\\tool.exe");
  EXPECT_EQ(ResolveCommand("tool.exe /x", "C:\\App"), "C:\\WINDOWS\\SYSTEM32\\tool.exe /x");
  EXPECT_EQ(ResolveCommand("other.exe", "C:\\App"), "C:\\App\\other.exe");
}

}  // namespace

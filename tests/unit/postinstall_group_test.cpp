/*
 * Tests how a program group is built from one "|"-separated text: the first field names a folder
 * under the Programs folder, and each later field is a "link?command" shortcut definition. The
 * first tests cover the pure text helpers: folder name, name safety, working folder, and building
 * one shortcut. ProgramGroupTest then runs CreateProgramGroup against a RecordingHost whose
 * Programs folder is a real scratch folder. It checks the folders made on disk, the ordered host
 * calls in host.events, and the uninstall log text.
 */
#include "common/resource_ids.h"
#include "platform/file_helpers.h"
#include "platform/file_io.h"
#include "postinstall/program_group.h"
#include "postinstall_steps_fixture.h"

namespace {

// The folder is the text before the first "|". One leading backslash is dropped only when
// definitions follow, so "\\My Tools|..." gives "My Tools" while a lone "\\My Tools" keeps it.
// Names with "..", a UNC or drive start, or a device name such as NUL are unsafe.
TEST(ProgramGroupText, FolderNames) {
  struct Case {
    const char* groupName;
    const char* folder;
    // Expected result of IsSafeGroupName, checked separately from the folder text.
    bool safe;
  } cases[] = {
      {"My Tools", "My Tools", true},
      {"Vendor\\My Tools", "Vendor\\My Tools", true},
      {"My Tools|Tool.lnk?tool.exe", "My Tools", true},
      {"\\My Tools|Tool.lnk?tool.exe", "My Tools", true},
      {"\\My Tools", "\\My Tools", true},  // stays inside: the separator is only doubled
      {"..\\Startup|x.lnk?x.exe", "..\\Startup", false},
      {"Tools\\..\\..\\Evil", "Tools\\..\\..\\Evil", false},
      {"\\\\server\\share|x.lnk?x", "\\server\\share", false},
      {"\\\\server\\share", "\\\\server\\share", false},
      {"C:\\Windows|x.lnk?x", "C:\\Windows", false},
      {"NUL|x.lnk?x", "NUL", false},
      {"a|b|c", "a", true},
  };
  for (const Case& c : cases) {
    // Streaming the input names the failing row in the test output.
    EXPECT_EQ(GroupFolderName(c.groupName), c.folder) << c.groupName;
    EXPECT_EQ(IsSafeGroupName(c.groupName), c.safe) << c.groupName;
  }
}

// The folder is the target up to its last backslash. A drive root keeps its backslash
// ("C:\\tool.exe" gives "C:\\"), "C:tool.exe" gives just "C:", and a bare file name gives an empty
// folder.
TEST(ProgramGroupText, WorkingFolder) {
  struct Case {
    const char* target;
    const char* folder;
  } cases[] = {
      {"C:\\T\\tool.exe", "C:\\T"}, {"C:\\tool.exe", "C:\\"}, {"C:tool.exe", "C:"},
      {"C:\\My App\\sub\\x.exe", "C:\\My App\\sub"}, {"tool.exe", ""},
      {"\\\\srv\\share\\x.exe", "\\\\srv\\share"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortcutWorkingFolder(c.target), c.folder) << c.target;
}

// Each definition is "link?command". The link name after the last ":" or "\\" is joined to the
// group folder "G\\". A relative program is joined to "C:\\T\\" unless the folder map sends it
// elsewhere, and the rest of the command becomes the arguments, with placeholders expanded. "..",
// "a\\..", a device name, or a missing "?" produce no shortcut.
TEST_F(PostInstallTest, ShortcutDefinitions) {
  // Maps readme.txt to the Windows folder, so "Read me.lnk?readme.txt" targets
  // C:\\WINDOWS\\readme.txt. An explicit "<INSTALLDIR>\\readme.txt" argument still expands to
  // C:\\T\\readme.txt.
  SetFolderMap("readme.txt=<WINDIR>\r\n");
  struct Case {
    const char* definition;
    const char* link;  // nullptr: no shortcut
    const char* target;
    const char* folder;
    const char* arguments;
  } cases[] = {
      {"Tool.lnk?<INSTALLDIR>\\tool.exe -q", "G\\Tool.lnk", "C:\\T\\tool.exe", "C:\\T", "-q"},
      {"Tool.lnk?tool.exe -q -v", "G\\Tool.lnk", "C:\\T\\tool.exe", "C:\\T", "-q -v"},
      {"Read me.lnk?readme.txt", "G\\Read me.lnk", "C:\\WINDOWS\\readme.txt", "C:\\WINDOWS", ""},
      {"Guide?docs\\guide.txt", "G\\Guide", "C:\\T\\docs\\guide.txt", "C:\\T\\docs", ""},
      {"sub\\dir:Name.lnk?x.exe", "G\\Name.lnk", "C:\\T\\x.exe", "C:\\T", ""},
      {"Q.lnk?\"my tool.exe\" \"a b\"", "G\\Q.lnk", "C:\\T\\my tool.exe", "C:\\T", "\"a b\""},
      {"D.lnk?D:\\Tools\\d.exe", "G\\D.lnk", "D:\\Tools\\d.exe", "D:\\Tools", ""},
      {"Net.lnk?\\\\srv\\share\\n.exe", "G\\Net.lnk", "\\\\srv\\share\\n.exe", "\\\\srv\\share", ""},
      {"W.lnk?<WINDIR>\\notepad.exe <INSTALLDIR>\\readme.txt", "G\\W.lnk", "C:\\WINDOWS\\notepad.exe",
       "C:\\WINDOWS", "C:\\T\\readme.txt"},
      {"..?x.exe", nullptr, "", "", ""},
      {"a\\..?x.exe", nullptr, "", "", ""},
      {"CON.lnk?x.exe", nullptr, "", "", ""},
      {"no question mark", nullptr, "", "", ""},
  };
  for (const Case& c : cases) {
    TShellLink link;
    // Both folders end in a backslash because the link and target are formed by appending to them.
    bool made = ShortcutFromDefinition(c.definition, "G\\", "C:\\T\\", link);
    // ASSERT stops the test at a mismatch, so the fields of a link that was never filled are not
    // compared.
    ASSERT_EQ(made, c.link != nullptr) << c.definition;
    if (!made) continue;
    EXPECT_EQ(link.LinkFile, c.link) << c.definition;
    EXPECT_EQ(link.Target, c.target) << c.definition;
    // In every case the description is expected to equal the resolved target.
    EXPECT_EQ(link.Description, c.target) << c.definition;
    EXPECT_EQ(link.WorkingFolder, c.folder) << c.definition;
    EXPECT_EQ(link.Arguments, c.arguments) << c.definition;
  }
}

// Points the recording host at a real "Programs" folder inside the scratch root, so group folders
// are really created and can be checked with FolderExists.
class ProgramGroupTest : public PostInstallTest {
 protected:
  void SetUp() override {
    PostInstallTest::SetUp();
    // host.programs has no trailing backslash, while the programs member below has one, for
    // building expected paths.
    host.programs = (root_ + "\\Programs").c_str();
    ASSERT_TRUE(MakeFolder(host.programs.c_str()));
    programs = root_ + "\\Programs\\";
  }
  // Builds the same text RecordingHost::ShowStatus records, so expected events can be written by
  // string id.
  std::string Status(u32 id, const std::string& argument) { return "status " + std::to_string(id) + " " + argument; }
  RecordingHost host;
  std::string programs;
};

// With no definitions there is no kStrDone status. Each folder level created gets its own <new>
// entry, parent first ("Vendor", then "Vendor\\My Tools"), and the group Name has no trailing
// backslash.
TEST_F(ProgramGroupTest, FolderOnly) {
  StartLog();
  CreateProgramGroup(host, "Vendor\\My Tools", "C:\\T", true);
  std::string folder = programs + "Vendor\\My Tools";
  EXPECT_TRUE(FolderExists(folder.c_str()));
  std::vector<std::string> expected = {Status(kStrCreatingGroup, "Vendor\\My Tools"), "open " + folder};
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(LogText(), "[Files]\r\n" + programs + "Vendor=<new>\r\n" + folder + "=<new>\r\n\r\n" +
                           "[Group]\r\nName=" + folder + "\r\n\r\n");
}

// Each definition shows its raw command in a status line before its link is made. kStrDone follows
// the last link, then the folder opens. With shortcuts, the logged Name ends in a backslash and
// links are numbered from 1.
TEST_F(ProgramGroupTest, ShortcutsStatusLinesAndLog) {
  StartLog();
  CreateProgramGroup(host, "\\My Tools|Tool.lnk?<INSTALLDIR>\\tool.exe -q|Read me.lnk?readme.txt", "C:\\T", true);
  std::string folder = programs + "My Tools\\";
  std::vector<std::string> expected = {
      Status(kStrCreatingGroup, "My Tools"),
      Status(kStrCreatingShortcut, "<INSTALLDIR>\\tool.exe -q"),
      "link " + folder + "Tool.lnk | C:\\T\\tool.exe | C:\\T | C:\\T\\tool.exe | -q",
      Status(kStrCreatingShortcut, "readme.txt"),
      "link " + folder + "Read me.lnk | C:\\T\\readme.txt | C:\\T | C:\\T\\readme.txt | ",
      Status(kStrDone, ""),
      "open " + programs + "My Tools",
  };
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(LogText(), "[Files]\r\n" + programs + "My Tools=<new>\r\n\r\n" + "[Group]\r\nName=" + folder +
                           "\r\nLink 1=" + folder + "Tool.lnk\r\nLink 2=" + folder + "Read me.lnk\r\n\r\n");
}

// Events are the group status, one shortcut status, the a.lnk link and the open. c.lnk after the
// broken field is never reached.
TEST_F(ProgramGroupTest, ADefinitionWithoutQuestionMarkEndsTheList) {
  CreateProgramGroup(host, "G|a.lnk?a.exe|broken|c.lnk?c.exe", "C:\\T", true);
  ASSERT_EQ(host.events.size(), 4u);
  EXPECT_EQ(host.events[2].rfind("link " + programs + "G\\a.lnk", 0), 0u);
  EXPECT_EQ(host.events[3], "open " + programs + "G") << "no final status, the folder is still opened";
}

// The command is 13 + 60 + 4 = 77 characters, and the status line shows only its first 51.
TEST_F(ProgramGroupTest, LongCommandsAreCutInTheStatusLine) {
  std::string command = "<INSTALLDIR>\\" + std::string(60, 'x') + ".exe";
  CreateProgramGroup(host, ("G|a.lnk?" + command).c_str(), "C:\\T", false);
  EXPECT_EQ(host.events[1], Status(kStrCreatingShortcut, command.substr(0, 51)));
}

// With the last argument false, neither a group with shortcuts nor a bare group records an "open"
// event.
TEST_F(ProgramGroupTest, AutomaticModeNeverOpensTheFolder) {
  CreateProgramGroup(host, "G|a.lnk?a.exe", "C:\\T", false);
  CreateProgramGroup(host, "H", "C:\\T", false);
  for (const std::string& e : host.events) EXPECT_NE(e.rfind("open", 0), 0u) << e;
}

// Unsafe group names are refused before any status line or folder is made, whether or not
// definitions follow.
TEST_F(ProgramGroupTest, UnsafeNamesAreRefused) {
  StartLog();
  CreateProgramGroup(host, "..\\Escaped|a.lnk?a.exe", "C:\\T", true);
  CreateProgramGroup(host, "Tools\\..\\..\\Escaped", "C:\\T", true);
  EXPECT_TRUE(host.events.empty());
  EXPECT_FALSE(FolderExists((root_ + "\\Escaped").c_str()));

  // An unsafe shortcut is left out; the others keep their numbers.
  CreateProgramGroup(host, "G|..?a.exe|b.lnk?b.exe", "C:\\T", false);
  // The skipped "..?a.exe" would have been Link 1, so numbering follows each definition's
  // position.
  EXPECT_EQ(LogText(), "[Files]\r\n" + programs + "G=<new>\r\n\r\n[Group]\r\nName=" + programs +
                           "G\\\r\nLink 2=" + programs + "G\\b.lnk\r\n\r\n");
}

// An empty group text counts as success with nothing done. Without a Programs folder the call
// fails, and neither case records an event.
TEST_F(ProgramGroupTest, NoGroupWithoutNameOrProgramsFolder) {
  EXPECT_TRUE(CreateProgramGroup(host, "", "C:\\T", true));
  host.programs = "";
  EXPECT_FALSE(CreateProgramGroup(host, "G|a.lnk?a.exe", "C:\\T", true));  // asked for, not made
  EXPECT_TRUE(host.events.empty());
}

// A shortcut that cannot be saved fails the group; the others are still made.
TEST_F(ProgramGroupTest, ShortcutThatCannotBeSavedIsReported) {
  // The first call creates the group folder, so the second call only makes links.
  EXPECT_TRUE(CreateProgramGroup(host, "G|a.lnk?a.exe|b.lnk?b.exe", "C:\\T", false));
  // Clearing the events leaves only the second call's link attempts to count.
  host.events.clear();
  host.failingLinks = {"C:\\T\\a.exe"};
  EXPECT_FALSE(CreateProgramGroup(host, "G|a.lnk?a.exe|b.lnk?b.exe", "C:\\T", false));
  int links = 0;
  // Both shortcuts are attempted even though the first cannot be saved.
  for (const std::string& e : host.events) links += e.rfind("link", 0) == 0;
  EXPECT_EQ(links, 2);
}

}  // namespace

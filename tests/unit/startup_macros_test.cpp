/*
 * Tests macro expansion for startup paths against a fake machine. The fixture swaps the global
 * SystemLookups for functions that read a FakeMachine's registry map, fixed folders and
 * environment list, so ExpandMacros, GetEnvironmentValue and the folder-map helpers see only
 * controlled values. SetUp must point the global `machine` at the fixture before any lookup runs,
 * and a test that changes the environment must reload the list. TearDown restores the saved
 * lookups, reloads the environment list through them and clears FolderMap, so no fake state
 * carries into later tests. The plain text helpers and the command splitting are tested without
 * the fixture.
 */
#include <gtest/gtest.h>
#include <string.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/system_lookups.h"
#include "startup/command_text.h"
#include "startup/environment.h"
#include "startup/folder_map.h"
#include "startup/macros.h"
#include "startup/registry_macros.h"
#include "startup/settings.h"
#include "text_printer.h"

namespace {

// The target machine the tests expand against.
struct FakeMachine {
  // A lookup hits only when root, key path, value name and access all match, so a value stored
  // under another access is not found.
  typedef std::tuple<RegistryRoot, std::string, std::string, RegistryAccess> Where;
  std::map<Where, std::string> registry;
  std::vector<std::string> environment;
  std::string windows = "C:\\WINDOWS", system = "C:\\WINDOWS\\SYSTEM32", temp = "C:\\TEMP\\";
  // Counts every FakeRegistry call, hit or miss; a test resets it to see how many lookups one
  // expansion made.
  int registryReads = 0;
};
// A global because SystemLookups holds plain function pointers that cannot carry the fixture; it
// is set in SetUp, so the fake lookups may run only inside Macros tests.
FakeMachine* machine;

// On a miss it returns false and leaves value untouched.
bool FakeRegistry(RegistryRoot root, const char* key, const char* name, RegistryAccess access,
                  Text& value) {
  machine->registryReads++;
  auto it = machine->registry.find(FakeMachine::Where(root, key, name, access));
  if (it == machine->registry.end()) return false;
  value = it->second.c_str();
  return true;
}
Text FakeWindows() { return machine->windows.c_str(); }
Text FakeSystem() { return machine->system.c_str(); }
Text FakeTemp() { return machine->temp.c_str(); }
// Clears first, so each load replaces the list rather than adding to it.
void FakeEnvironment(TextList& entries) {
  entries.Clear();
  for (const std::string& e : machine->environment) entries.Add(e.c_str());
}

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";

class Macros : public ::testing::Test {
 protected:
  // Order matters: the real lookups are saved before they are replaced, and machine is set before
  // SetEnvironment, whose reload calls FakeEnvironment.
  void SetUp() override {
    saved_ = SystemLookups;
    machine = &machine_;
    // The brace list fills TSystemLookups in member order: registry, Windows, system, temp, then
    // environment.
    SystemLookups = {FakeRegistry, FakeWindows, FakeSystem, FakeTemp, FakeEnvironment};
    // Shell folders are stored with RegistryFullAccess, the access expansion looks them up with;
    // "Personal" keeps a final backslash so the tests show it being dropped.
    ShellFolder("Desktop", "C:\\Users\\u\\Desktop");
    ShellFolder("Start Menu", "C:\\Users\\u\\Start Menu");
    ShellFolder("StartUp", "C:\\Users\\u\\Start Menu\\Programs\\StartUp");
    ShellFolder("Personal", "C:\\Users\\u\\Documents\\");
    ShellFolder("Fonts", "C:\\WINDOWS\\Fonts");
    ShellFolder("Programs", "C:\\Users\\u\\Start Menu\\Programs");
    // These two values serve <PROGRAMS> and <COMMONFILES>.
    machine_.registry[{RootLocalMachine, kCurrentVersion, "ProgramFilesDir", RegistryRead}] =
        "C:\\Program Files";
    machine_.registry[{RootLocalMachine, kCurrentVersion, "CommonFilesDir", RegistryRead}] =
        "C:\\Program Files\\Common Files";
    // The "=C:=C:\\" entry starts with "=" the way drive entries do.
    SetEnvironment({"=C:=C:\\", "Path=C:\\WINDOWS", "TEMP=C:\\TEMP\\", "HOME=C:\\Users\\u"});
  }
  void TearDown() override {
    SystemLookups = saved_;
    // Reloading after the lookups are restored leaves no fake entries in the global list.
    LoadEnvironmentList();
    FolderMap.Clear();
  }
  void ShellFolder(const char* name, const char* folder) {
    machine_.registry[{RootCurrentUser, kShellFolders, name, RegistryFullAccess}] = folder;
  }
  // Without the reload, expansion would keep reading the previous list.
  void SetEnvironment(std::vector<std::string> entries) {
    machine_.environment = entries;
    LoadEnvironmentList();
  }
  FakeMachine machine_;
  TSystemLookups saved_;
};

struct ExpandCase {
  const char* text;
  const char* expected;
};

// installDir: the folder the user chose, empty before the wizard.
void ExpectExpansions(const std::vector<ExpandCase>& cases, const Text& installDir = Text()) {
  // An empty installDir makes <INSTALLDIR> expand to nothing.
  for (const ExpandCase& c : cases) EXPECT_EQ(ExpandMacros(c.text, installDir), c.expected) << c.text;
}

TEST(MacroText, NormalizeFolder) {
  // One final backslash is dropped except on a drive root, "C:" gains one, a lone "\\" becomes
  // empty, and "C:\\App\\\\" loses only one of its two.
  const ExpandCase cases[] = {
      {"", ""},       {"C:\\", "C:\\"},         {"C:", "C:\\"},      {"C:\\App\\", "C:\\App"},
      {"\\", ""},     {"C:\\App\\\\", "C:\\App\\"}, {"C:\\App", "C:\\App"},
  };
  for (const ExpandCase& c : cases) EXPECT_EQ(NormalizeFolder(c.text), c.expected) << c.text;
}

TEST(MacroText, ReplaceTextIgnoresCaseAndDoesNotRescan) {
  // Matching ignores case, and replaced text is not scanned again: "aaaa" gives "aa" rather than
  // "a", and "b" to "bb" does not loop; an empty pattern leaves the text alone.
  EXPECT_EQ(ReplaceText("a<Dir>b<DIR>", "<dir>", "X"), "aXbX");
  EXPECT_EQ(ReplaceText("aaaa", "aa", "a"), "aa");
  EXPECT_EQ(ReplaceText("ab", "b", "bb"), "abb");
  EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceText("", "a", "x"), "");
}

TEST(MacroText, SplitRegistryPathAndRoots) {
  // The first part is the root only when more follows; after it, a rest without a backslash is all
  // key, a final backslash leaves the value empty, and otherwise the last part is the value.
  struct Case {
    const char* path;
    const char *root, *key, *value;
  } cases[] = {
      {"Software\\App", "Software", "App", ""},
      {"Software", "", "Software", ""},
      {"HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path", "HKEY_LOCAL_MACHINE", "Software\\Vendor\\App", "Path"},
      {"HKEY_USERS\\Software\\Vendor\\", "HKEY_USERS", "Software\\Vendor\\", ""},
      {"HKEY_USERS\\Software", "HKEY_USERS", "Software", ""},
  };
  for (const Case& c : cases) {
    Text root, key, value;
    SplitRegistryPath(c.path, root, key, value);
    EXPECT_EQ(root, c.root) << c.path;
    EXPECT_EQ(key, c.key) << c.path;
    EXPECT_EQ(value, c.value) << c.path;
  }
  // Names match ignoring case; anything unrecognised, including "HKLM" and the empty name, falls
  // back to RootCurrentUser.
  EXPECT_EQ(RootKeyFromName("hkey_local_machine"), RootLocalMachine);
  EXPECT_EQ(RootKeyFromName("HKEY_CLASSES_ROOT"), RootClassesRoot);
  EXPECT_EQ(RootKeyFromName("HKEY_CURRENT_CONFIG"), RootCurrentConfig);
  EXPECT_EQ(RootKeyFromName("HKEY_DYN_DATA"), RootDynData);
  EXPECT_EQ(RootKeyFromName("HKEY_USERS"), RootUsers);
  EXPECT_EQ(RootKeyFromName("HKLM"), RootCurrentUser);
  EXPECT_EQ(RootKeyFromName(""), RootCurrentUser);
}

TEST_F(Macros, FixedFolderMacros) {
  // The chosen folder "C:\\App\\" is normalized to "C:\\App" before it is put in, and macro names
  // ignore case.
  ExpectExpansions({
      {"<INSTALLDIR>\\bin", "C:\\App\\bin"},
      {"<installdir>", "C:\\App"},
      {"<WINDISK>\\Data", "C:\\Data"},
      {"<WINDIR>|<WINSYSDIR>|<WINTEMP>", "C:\\WINDOWS|C:\\WINDOWS\\SYSTEM32|C:\\TEMP"},
      {"<PROGRAMS>|<Programs>|<COMMONFILES>", "C:\\Program Files|C:\\Program Files|C:\\Program Files\\Common Files"},
      {"<DESKTOP>;<START MENU>;<STARTUP>", "C:\\Users\\u\\Desktop;C:\\Users\\u\\Start Menu;C:\\Users\\u\\Start Menu\\Programs\\StartUp"},
      {"<PERSONAL>\\x", "C:\\Users\\u\\Documents\\x"},
  }, "C:\\App\\");
  EXPECT_EQ(ExpandMacros("<INSTALLDIR>\\bin", "D:\\"), "D:\\\\bin");  // the root keeps its backslash
  EXPECT_EQ(ExpandMacros("<INSTALLDIR>\\bin", Text()), "\\bin");
}

TEST_F(Macros, OtherBracketsAreShellFolders) {
  // Any other bracketed name is looked up under kShellFolders with full access.
  ExpectExpansions({
      {"<Fonts>\\a.ttf", "C:\\WINDOWS\\Fonts\\a.ttf"},
      {"x<b>y", "xy"},            // no such shell folder: gone with its brackets
      {"a>b<c", "a>b<c"},         // no ">" behind the "<"
      {"<b", "<b"},
      {"<<Fonts>", ""},           // the name is "<Fonts"
  });
}

TEST_F(Macros, RegistryMacros) {
  // "D:\\Apps\\Vendor\\" comes out without its final backslash, while a default after "?" is used
  // as written; a key path ending in "\\" reads the value with the empty name.
  machine_.registry[{RootLocalMachine, "Software\\Vendor\\App", "Path", RegistryRead}] = "D:\\Apps\\Vendor\\";
  machine_.registry[{RootCurrentUser, "Software\\Vendor\\App", "Path", RegistryRead}] = "E:\\User";
  machine_.registry[{RootLocalMachine, "Software\\Vendor", "", RegistryRead}] = "F:\\Default";
  // Stored only for the macro without ">", whose last character "h" is dropped so it reads "Pat".
  machine_.registry[{RootLocalMachine, "Software\\Vendor\\App", "Pat", RegistryRead}] = "H:\\Pat";
  // <#REGDIR:> keeps only the folder of the value read: "D:\\Apps\\app.exe" gives "D:\\Apps".
  machine_.registry[{RootLocalMachine, "Software\\Vendor\\App", "Exe", RegistryRead}] = "D:\\Apps\\app.exe";
  ExpectExpansions({
      {"<#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path?C:\\App>", "D:\\Apps\\Vendor"},
      {"<#reg:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Missing?C:\\App\\>", "C:\\App\\"},  // default as written
      {"<#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Missing>", ""},
      {"<#REG:HKLM\\Software\\Vendor\\App\\Path>", "E:\\User"},  // the abbreviation means HKEY_CURRENT_USER
      {"<#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\>\\x", "F:\\Default\\x"},
      {"<#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path>\\bin <#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path>",
       "D:\\Apps\\Vendor\\bin D:\\Apps\\Vendor"},
      {"<#REGDIR:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Exe>\\data", "D:\\Apps\\data"},
      {"<#REGDIR:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Nope?G:\\>", "G:\\"},
      {"<#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path", "H:\\Pat"},  // ">" missing: last character dropped
      {"<#REG:", ""},
      {"<#REG:HKEY_LOCAL_MACHINE\\Software\\<Fonts>\\x>y", "y"},  // nested brackets belong to the macro
  });
  // Only the first registry macro is read; the second, a different text, is
  // taken for a shell folder and disappears.
  machine_.registryReads = 0;
  EXPECT_EQ(ExpandMacros("<#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path>;"
                         "<#REG:HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Exe>",
                         Text()),
            "D:\\Apps\\Vendor;");
  EXPECT_EQ(machine_.registryReads, 2);  // the registry macro and one shell-folder lookup
}

// The value is stored with RegistryRead, but shell folders are looked up with RegistryFullAccess,
// so the tuple misses and the macro expands to nothing.
TEST_F(Macros, ShellFoldersNeedFullAccessToTheirKey) {
  machine_.registry.clear();
  machine_.registry[{RootCurrentUser, kShellFolders, "Desktop", RegistryRead}] = "C:\\D";
  EXPECT_EQ(ExpandMacros("<DESKTOP>", Text()), "");
}

TEST_F(Macros, EnvironmentReferences) {
  // LONG holds 300 characters, so it shows the cut to 255.
  SetEnvironment({"=C:=C:\\", "TEMP=C:\\TEMP\\", "Path=C:\\WINDOWS", "PATHEXT=.COM",
                  "LONG=" + std::string(300, 'x')});
  // Both %%NAME%% and %NAME% are read, names ignore case, and an unfinished "%%Temp" at the end
  // still expands; in "50% and 20%" the text " and 20" is taken as a name, which is undefined and
  // removed.
  ExpectExpansions({
      {"%%TEMP%%\\x", "C:\\TEMP\\x"},
      {"%TEMP%\\x", "C:\\TEMP\\x"},
      {"%temp%|%%Temp", "C:\\TEMP|C:\\TEMP"},
      {"a%UNDEFINED%b", "ab"},
      {"50%", "50%"},
      {"50% and 20%", "50"},
      {"%PATH%", "C:\\WINDOWS"},  // Path= is not PATHEXT=
      {"%%%%", "C:=C:\\"},         // the empty name matches the first entry starting with "="
  });
  EXPECT_EQ(ExpandMacros("%LONG%", Text()), std::string(255, 'x').c_str());
  EXPECT_EQ(GetEnvironmentValue("nope"), "");
  // Lookup ignores case, and a missing name gives the empty text.
  EXPECT_EQ(GetEnvironmentValue("pathext"), ".COM");
}

TEST_F(Macros, ValuesHoldingReferencesAreExpandedAgainWithinABound) {
  SetEnvironment({"A=%B%\\a", "B=C:\\b", "SELF=%SELF%x"});
  // A's value holds %B%, which is expanded in a later pass.
  EXPECT_EQ(ExpandMacros("%A%", Text()), "C:\\b\\a");
  // A variable that names itself grows by one "x" per pass: the written
  // reference, then 16 passes more.
  Text self = ExpandMacros("%SELF%", Text());
  EXPECT_EQ(self, (std::string("%SELF%") + std::string(17, 'x')).c_str());

  // Many references written in the text are all expanded: the bound counts
  // only passes beyond them.
  std::vector<std::string> env;
  std::string text, expected;
  // Forty references, more than the 16 extra passes, all expand because each written one is
  // handled in the first pass.
  for (int i = 0; i < 40; i++) {
    env.push_back("V" + std::to_string(i) + "=" + std::to_string(i));
    text += "%V" + std::to_string(i) + "%,";
    expected += std::to_string(i) + ",";
  }
  SetEnvironment(env);
  EXPECT_EQ(ExpandMacros(text.c_str(), Text()), expected.c_str());
}

TEST_F(Macros, ShellFolderValuesHoldingBracketsCannotHang) {
  // The folder's value names itself plus "x"; the test only checks that expansion returns with
  // some text.
  ShellFolder("Loop", "<Loop>x");
  Text result = ExpandMacros("<Loop>", Text());
  EXPECT_GE(result.Length(), 1);
}

TEST_F(Macros, FolderMapLookups) {
  // A key and value split at the first "=" or ";" with spaces trimmed; a line with neither has an
  // empty key and is all value, and "x=y=z" splits only once.
  const char map[] = " docs\\readme.txt = <INSTALLDIR>\\Docs \r\nbin;<WINDIR>\r\nplain line\r\nx=y=z";
  FolderMap.SetLines(map, (i32)strlen(map));
  EXPECT_EQ(FolderMapKey(FolderMap[0]), "docs\\readme.txt");
  EXPECT_EQ(FolderMapValue(FolderMap[0]), "<INSTALLDIR>\\Docs");
  EXPECT_EQ(FolderMapKey(FolderMap[1]), "bin");
  EXPECT_EQ(FolderMapValue(FolderMap[1]), "<WINDIR>");
  EXPECT_EQ(FolderMapKey(FolderMap[2]), "");
  EXPECT_EQ(FolderMapValue(FolderMap[2]), "plain line");
  EXPECT_EQ(FolderMapKey(FolderMap[3]), "x");
  EXPECT_EQ(FolderMapValue(FolderMap[3]), "y=z");
  // 300 characters of value come back as 260.
  EXPECT_EQ(FolderMapValue(Text("k=") + Text(std::string(300, 'v').c_str())).Length(), 260);

  // The default folder is the destination: <INSTALLDIR> of the map's lines.
  EXPECT_EQ(ResolveFolder("DOCS/README.TXT", "C:\\App"), "C:\\App\\Docs");
  // Key matching ignores case, and "/" in the name (as in the line above) is read as "\\"; the
  // mapped value is expanded.
  EXPECT_EQ(ResolveFolder("BIN", "C:\\App"), "C:\\WINDOWS");
  // An unmapped name gets the default folder as given, final backslash kept.
  EXPECT_EQ(ResolveFolder("other.txt", "C:\\App\\"), "C:\\App\\");
  EXPECT_EQ(ResolveFolder("other.txt", "<WINDIR>\\x"), "C:\\WINDOWS\\x");  // expanded as well
  EXPECT_TRUE(HasFolderMapEntry("Docs\\ReadMe.txt"));
  EXPECT_FALSE(HasFolderMapEntry("docs/readme.txt"));  // only ResolveFolder reads "/" as "\"
  EXPECT_FALSE(HasFolderMapEntry("plain line"));
}

// Quotes are removed wherever they sit in the program part, leading spaces are skipped and one
// space after the program is consumed; ">" and "|" end the program and are dropped, and an
// unclosed quote runs to the end.
TEST(CommandText, ProgramAndParameters) {
  struct Case {
    const char *command, *program, *parameters;
  } cases[] = {
      {"\"C:\\Program Files\\App\\app.exe\" -x", "C:\\Program Files\\App\\app.exe", "-x"},
      {"  app.exe  -a \"b c\"", "app.exe", " -a \"b c\""},
      {"app.exe", "app.exe", ""},
      {"app.exe>out.txt", "app.exe", "out.txt"},
      {"a|b", "a", "b"},
      {"C:\\\"My Dir\"\\x.exe /s", "C:\\My Dir\\x.exe", "/s"},
      {"\"unterminated quote x", "unterminated quote x", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandProgram(c.command), c.program) << c.command;
    EXPECT_EQ(CommandParameters(c.command), c.parameters) << c.command;
  }
}

}  // namespace

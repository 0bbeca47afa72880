/*
 * Tests how the [group], [[shortcut]], [[registry]], [folders] and uninstall entries of a project
 * file are turned into the installer's packed texts in TSetupRec, and how PostInstallTablesText
 * prints those texts back as tables. The fixture writes a small payload and loads project files
 * through LoadProject. Each loaded text is then either compared byte for byte or fed back through
 * the printer and loaded again. The printed text must load to the same fields it came from. A
 * table table of bad inputs pins the exact BuildFailure message, including the file:line:column
 * prefix.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/project/project.h"
#include "builder/readback/post_install_printer.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"

namespace {

using ::testing::HasSubstr;

// Copies exactly Length() bytes rather than stopping at a NUL, so the comparisons see the whole
// stored text.
std::string Str(const Text& t) { return std::string(t.c_str(), (size_t)t.Length()); }

// Each test gets a fresh TempFolder, so files written by one test never reach another.
class PostInstallTablesTest : public ::testing::Test {
 protected:
  // These payload files are what shortcut targets and the uninstall command are checked against;
  // uninst.exe is the reason the uninstall tests below load without warnings.
  void SetUp() override {
    dir.Write("payload/hello.exe", "MZ");
    dir.Write("payload/docs/Guide.txt", "guide");
    dir.Write("payload/uninst.exe", "MZ");
  }
  // Prepends the files line, so every line number in a message is one higher than in the test's
  // own TOML. For example, `name = '..\Up'` on the case's second line is reported at 3:8, where
  // column 8 is the first character after `name = `.
  Project Load(const std::string& toml) {
    dir.Write("project.toml", "files = \"payload\"\n" + toml);
    return LoadProject(dir / "project.toml");
  }
  // Only BuildFailure is caught; any other exception still fails the test. "no error" is the
  // marker the case table uses for inputs that must load.
  std::string Error(const std::string& toml) {
    try {
      Load(toml);
    } catch (const BuildFailure& e) {
      return e.what();
    }
    return "no error";
  }
  TempFolder dir;
};

// Exercises each table at once. It uses a target in a different letter case than the payload file,
// a macro path, a file named only in [folders], the largest allowed number, an empty value name,
// quoted data with spaces, and a registry entry with no value. It must still load with no
// warnings.
const char kAllTables[] =
    "uninstall = \"uninst.exe /remove\"\n"
    "[folders]\n"
    "\"tools/t.exe\" = \"<WINDIR>\"\n"
    "[group]\n"
    "name = 'Vendor\\Hello Demo'\n"
    "[[shortcut]]\n"
    "name = \"Hello Demo\"\n"
    "target = \"hello.exe\"\n"
    "arguments = \"/start <INSTALLDIR>\"\n"
    "[[shortcut]]\n"
    "name = \"Guide.lnk\"\n"
    "target = 'docs\\guide.txt'\n"
    "[[shortcut]]\n"
    "name = \"Notes 1.0\"\n"
    "target = '<WINDIR>\\My Notes\\notes.exe'\n"
    "[[shortcut]]\n"
    "name = \"Tool\"\n"
    "target = 'tools\\t.exe'\n"
    "[[registry]]\n"
    "root = \"HKLM\"\n"
    "key = 'Software\\Hello Demo'\n"
    "value = \"Path\"\n"
    "string = \"<INSTALLDIR>\"\n"
    "[[registry]]\n"
    "root = \"hkey_current_user\"\n"
    "key = 'Software\\Hello Demo'\n"
    "value = \"Runs\"\n"
    "number = 4294967295\n"
    "[[registry]]\n"
    "root = \"HKCR\"\n"
    "key = '.hello'\n"
    "value = \"\"\n"
    "string = ' spaced \"text\" '\n"
    "[[registry]]\n"
    "root = \"HKCU\"\n"
    "key = 'Software\\Hello Demo\\Empty'\n"
    "[settings]\n"
    "ProductName = \"Hello Demo\"\n"
    "DisplayVersion = \"1.0\"\n";

TEST_F(PostInstallTablesTest, TablesCompileIntoTheInstallerTexts) {
  Project p = Load(kAllTables);
  const TSetupRec& s = p.settings;
  EXPECT_EQ(Str(s.UninstallCommand), "uninst.exe /remove");
  EXPECT_EQ(Str(s.FolderMap), "tools\\t.exe=<WINDIR>");
  EXPECT_EQ(Str(s.GroupName),
            "Vendor\\Hello Demo|Hello Demo.lnk?\"hello.exe\" /start <INSTALLDIR>|Guide.lnk?\"docs\\guide.txt\""
            "|Notes 1.0.lnk?\"<WINDIR>\\My Notes\\notes.exe\"|Tool.lnk?\"tools\\t.exe\"");
  EXPECT_EQ(Str(s.RegistryEntries),
            "HKEY_LOCAL_MACHINE\\Software\\Hello Demo\\Path=\"<INSTALLDIR>\"\r\n"
            "HKEY_CURRENT_USER\\Software\\Hello Demo\\Runs=$I4294967295\r\n"
            "HKEY_CLASSES_ROOT\\.hello\\=\" spaced \"text\" \"\r\n"
            "HKEY_CURRENT_USER\\Software\\Hello Demo\\Empty");
  EXPECT_EQ(Str(s.ReservedText1), "DisplayVersion=1.0");
  EXPECT_TRUE(p.warnings.empty());
}

// Round trip: the printed tables plus the settings lines they do not carry must rebuild the same
// five texts.
TEST_F(PostInstallTablesTest, InfoPrintsTablesThatCompileToTheSameTexts) {
  Project first = Load(kAllTables);
  std::string tables = PostInstallTablesText(first.settings, 936);
  // Inside double quotes each backslash is printed doubled, and the stored ".lnk" suffix is
  // printed as part of the name.
  EXPECT_THAT(tables, HasSubstr("[[shortcut]]\nname = \"Notes 1.0.lnk\"\ntarget = \"<WINDIR>\\\\My Notes\\\\notes.exe\"\n"));
  // ProductName is appended because the uninstall entry needs it, and DisplayVersionLine supplies
  // the version line that goes into ReservedText1.
  Project second = Load(tables + "[settings]\nProductName = \"Hello Demo\"\n" +
                        DisplayVersionLine(first.settings, 936) + "\n");
  // Member pointers let one loop compare the five fields the tables produce.
  for (auto field : {&TSetupRec::UninstallCommand, &TSetupRec::FolderMap, &TSetupRec::GroupName,
                     &TSetupRec::RegistryEntries, &TSetupRec::ReservedText1})
    EXPECT_EQ(Str(second.settings.*field), Str(first.settings.*field));
}

// Builds texts by hand that the installer would read only in part; the printer must show the
// skipped parts as # comments instead of inventing tables for them.
TEST(PostInstallTablesPrinter, RawTextsTheInstallerSkipsAreComments) {
  TSetupRec s;
  // The second shortcut has an unquoted target, so it is split at its first space into target and
  // arguments. "broken" lacks "?", so it and the b.lnk entry after it are reported in one comment.
  s.GroupName = "..\\Up|a.lnk?a.exe|w.lnk?<WINDIR>\\notepad.exe <INSTALLDIR>\\a b.txt|broken|b.lnk?b.exe";
  s.RegistryEntries = "; note\r\nHKLM\\Software\\X\\V=$I7\r\n";
  s.UninstallCommand = "uninst.exe";
  std::string tables = PostInstallTablesText(s, 936);
  // An uninstall command with an empty ProductName gets a note, since the uninstall entry is named
  // after ProductName.
  EXPECT_THAT(tables, HasSubstr("# ProductName is empty"));
  EXPECT_THAT(tables, HasSubstr("# the installer refuses this name: no group is made"));
  EXPECT_THAT(tables, HasSubstr("target = \"<WINDIR>\\\\notepad.exe\"\narguments = \"<INSTALLDIR>\\\\a b.txt\"\n"));
  EXPECT_THAT(tables, HasSubstr("# the installer stops at this definition without \"?\" and ignores the rest: "
                                "broken|b.lnk?b.exe"));
  EXPECT_THAT(tables, HasSubstr("# line 0 is skipped by the installer: ; note"));
  // The root written as HKLM is printed as HKEY_CURRENT_USER, with the form as written kept in a
  // comment line.
  EXPECT_THAT(tables, HasSubstr("root = \"HKEY_CURRENT_USER\"\n# written as: HKLM\nkey = \"Software\\\\X\"\n"
                                "value = \"V\"\nnumber = 7\n"));
  // A record with every text empty prints nothing at all.
  EXPECT_EQ(PostInstallTablesText(TSetupRec(), 936), "");
}

// Each case must fail with a message containing its expected text, or load cleanly when that text
// is "no error".
TEST_F(PostInstallTablesTest, ChecksTheInstallerNeverMakes) {
  const std::string group = "[group]\nname = \"G\"\n";
  const std::string product = "[settings]\nProductName = \"P\"\n";
  struct Case {
    std::string toml;
    std::string expected;
  } cases[] = {
      {"[group]\nname = '..\\Up'\n", "project.toml:3:8: name: the folder would not lie inside the Programs folder"},
      {"[group]\nname = '\\G'\n", "name: the folder would not lie inside"},
      {"[group]\nname = 'A:B'\n", "name: not a folder name"},
      {"[group]\nname = \"G\"\nicon = 1\n", "project.toml:4:8: icon: unknown key"},
      {"[group]\n", "group: no name is given"},
      {"[[shortcut]]\nname = \"S\"\ntarget = \"hello.exe\"\n", "shortcut: shortcuts need a group"},
      {group + "[[shortcut]]\nname = \"S\"\n", "target: is missing"},
      {group + "[[shortcut]]\nname = 'a\\b'\ntarget = \"hello.exe\"\n", "project.toml:5:8: name: not a file name"},
      {group + "[[shortcut]]\nname = \"CON\"\ntarget = \"hello.exe\"\n", "name: not a file name"},
      {group + "[[shortcut]]\nname = \"S\"\ntarget = \"missing.exe\"\n",
       "project.toml:6:10: target: \"missing.exe\" is not in the payload folder"},
      {group + "[[shortcut]]\nname = \"S\"\ntarget = 'a|b.exe'\n", "target: not a program or document path"},
      {group + "[[shortcut]]\nname = \"S\"\ntarget = \"hello.exe\"\narguments = \"a|b\"\n",
       "arguments: arguments cannot hold \"|\""},
      {group + "[[shortcut]]\nname = \"S\"\ntarget = \"hello.exe\"\n[[shortcut]]\nname = \"s.LNK\"\n"
               "target = \"hello.exe\"\n",
       "name: a shortcut named \"s.LNK\" is already at "},
      {group + "[[shortcut]]\nname = \"S\"\ntarget = \"hello.exe\"\narguments = \"a\\nb\"\n",
       "arguments: the text holds the control character U+000A (a line break); hint: in double quotes"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"Software\\new\"\n", "key: the text holds the control character U+000A"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = \"V\"\nstrng = \"x\"\n",
       "project.toml:6:9: strng: unknown key; hint: did you mean `string`?"},
      {group + "[[shortcut]]\nname = \"S\"\ntraget = \"hello.exe\"\n", "traget: unknown key; hint: did you mean `target`?"},
      {"[[registry]]\nroot = \"HKXX\"\nkey = \"K\"\n", "project.toml:3:8: root: unknown root key \"HKXX\""},
      {"[[registry]]\nroot = \"HKCU\"\n", "key: is missing"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = 'K\\'\n", "key: not a registry key path"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = 'a=b'\n", "key: not a registry key path"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = 'a\\b'\nstring = \"x\"\n",
       "value: a value name cannot hold"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = \"V\"\n", "value: needs either string or number"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = \"V\"\nstring = \"x\"\nnumber = 1\n",
       "value: needs either string or number"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nstring = \"x\"\n", "string: data needs a value name"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = \"V\"\nnumber = -1\n",
       "number: value -1 is out of range 0..4294967295"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = \"V\"\nstring = \"$i5\"\n",
       "string: a text beginning with $I is written as a number"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = \"V\"\nstring = \"" + std::string(250, 'x') + "\"\n",
       "no error"},
      {"[folders]\n\"a=b\" = \"<WINDIR>\"\n", "project.toml:3:9: a=b: not a file name the folder map can hold"},
      {"[folders]\n\"a.exe\" = \"\"\n", "a.exe: not a folder"},
      {"[folders]\n\"a.exe\" = \"X\"\n\"A.EXE\" = \"Y\"\n", "the name is already in [folders]"},
      {"uninstall = \"<WINDIR>\\\\u.exe\"\n" + product, "uninstall: the installer does not expand macros"},
      {"uninstall = \"uninst.exe\"\n", "project.toml:2:13: uninstall: the uninstall entry is named after ProductName"},
      {"[settings]\nUninstallCommand = \"uninst.exe\"\n", "project.toml:3:20: UninstallCommand: the uninstall entry"},
      {"uninstall = \"uninst.exe\"\n[settings]\nProductName = \"P\"\nUninstallCommand = \"x\"\n",
       "project.toml:2:13: uninstall: [settings] UninstallCommand at "},
      {group + "[settings]\nGroupName = \"H\"\n", "project.toml:2:1: [group]: [settings] GroupName at "},
      {"[folders]\n\"a\" = \"b\"\n[settings]\nFolderMap = \"c=d\"\n", "[settings] FolderMap at"},
      {"[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\n[settings]\nRegistryEntries = \"HKEY_CURRENT_USER\\\\L\"\n",
       "[settings] RegistryEntries at"},
      {"codepage = 936\n[group]\nname = \"\xE8\xA1\xA8\"\n",  // 表 is B1 ED in code page 936: fine
       "no error"},
      {"codepage = 932\n[group]\nname = \"G\"\n[[shortcut]]\nname = \"\xE8\xA1\xA8\"\ntarget = \"hello.exe\"\n",
       "project.toml:6:8: name: a character of \"\xE8\xA1\xA8\" is stored with the byte '\\'"},  // 表 is 95 5C
      {"codepage = 932\n[group]\nname = \"\xE8\xA1\xA8\"\n[[registry]]\nroot = \"HKCU\"\nkey = \"\xE8\xA1\xA8\"\n"
       "value = \"V\"\nstring = \"\xE8\xA1\xA8\"\n",
       "no error"},  // where the installer does not split at "\\"
  };
  // The streamed TOML names the failing case, since all cases share one loop.
  for (const Case& c : cases) EXPECT_THAT(Error(c.toml), HasSubstr(c.expected)) << c.toml;
  // 250 + "V=" + two quotes is 254, within the limit; one more is not.
  EXPECT_THAT(Error("[[registry]]\nroot = \"HKCU\"\nkey = \"K\"\nvalue = \"VV\"\nstring = \"" + std::string(252, 'x') +
                    "\"\n"),
              HasSubstr("name and data take 257 bytes"));
}

// An uninstall program missing from the payload only warns, because it may already be on the
// target machine.
TEST_F(PostInstallTablesTest, AnUninstallProgramOutsideThePayloadIsAWarning) {
  Project p = Load("uninstall = \"remove.exe /all\"\n[settings]\nProductName = \"P\"\n");
  ASSERT_EQ(p.warnings.size(), 1u);
  EXPECT_THAT(p.warnings[0], HasSubstr("project.toml:2:13: uninstall: \"remove.exe\" is not in the payload folder"));
  // The hint offers only what the uninstall key accepts: no macros.
  EXPECT_THAT(p.warnings[0], HasSubstr("uninstaller = true"));
  EXPECT_THAT(p.warnings[0], ::testing::Not(HasSubstr("<")));
  // A payload program and an absolute path both load with no warning.
  EXPECT_TRUE(Load("uninstall = \"uninst.exe\"\n[settings]\nProductName = \"P\"\n").warnings.empty());
  EXPECT_TRUE(Load("uninstall = 'C:\\u.exe'\n[settings]\nProductName = \"P\"\n").warnings.empty());
}

}  // namespace

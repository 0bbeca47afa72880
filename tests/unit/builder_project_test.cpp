/*
 * Tests LoadProject on whole project files: the file:line:column: key: message; hint form of its
 * errors, the typed values it stores in TSetupRec and Project, and the warnings it collects
 * without failing. It also tests the helpers these rest on: WithCrLf, the strict UTF-8 to code
 * page conversions, and ResolvePassword. Most tests write a TOML file into a TempFolder and run
 * the same call over a table of cases, streaming the input so a failing row is named. LoadError
 * also runs CheckLayoutFields, so limits of the chosen data block layout are reported through the
 * same path as parse errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/project/password_source.h"
#include "builder/project/project.h"
#include "builder/project/setting_values.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"

namespace {

using ::testing::HasSubstr;

// Nothing is prepended here, so the reported line numbers match the case text as written.
std::string LoadError(const TempFolder& dir, const std::string& toml) {
  dir.Write("project.toml", toml);
  try {
    Project p = LoadProject(dir / "project.toml");
    CheckLayoutFields(p);
  } catch (const BuildFailure& e) {
    return e.what();
  }
  return "no error";
}

TEST(BuilderProject, ErrorsNameFileLineFieldAndHint) {
  TempFolder dir;
  dir.Write("payload/a.txt", "a");
  // Starts with the BMP signature but holds only a few header bytes, so the dialog picture case
  // below must refuse it.
  dir.Write("core.bmp", std::string("BM") + std::string(12, '\0') + std::string("\x0C\0\0\0", 4) + "...");
  const std::string head = "files = \"payload\"\n[settings]\n";
  struct Case {
    std::string toml;
    std::string expected;
  } cases[] = {
      {head + "OsFlags = 70000\n", "project.toml:3:11: OsFlags: value 70000 is out of range 0..65535; hint: "},
      {head + "BitmapPosition = 5\n", "project.toml:3:18: BitmapPosition: value 5 is out of range 0..4"},
      {head + "OverwritePolicy = -1\n", "OverwritePolicy: value -1 is out of range 0..255"},
      {head + "ProductName = 5\n", "project.toml:3:15: ProductName: value is an integer, expected a string"},
      {head + "ShowBanner = 1\n", "ShowBanner: value is an integer, expected a boolean"},
      {head + "Nonsense = 1\n", "project.toml:3:12: Nonsense: unknown setting; hint: "},
      {"files = \"payload\"\nbogus = 1\n", "project.toml:2:9: bogus: unknown key; hint: "},
      {"files = \"missing\"\n", "project.toml:1:9: files: folder \""},
      {"method = 0\n", "project.toml: files: no payload folder is given; hint: "},
      {head + "GradientTop = \"#12345\"\n", "GradientTop: \"#12345\" is not a colour"},
      {head + "TitleFontStyle = [\"bold\", \"wide\"]\n", "TitleFontStyle: unknown style \"wide\""},
      {head + "ProductName = \"A\xF0\x9F\x98\x80\"\n",
       "ProductName: the character U+1F600 '\xF0\x9F\x98\x80' cannot be written in code page 936"},
      {head + "AgreementText = { file = \"none.txt\" }\n", "AgreementText: cannot read"},
      {"files = \"payload\"\nlevel = 10\n", "project.toml:2:9: level: value 10 is out of range 1..9"},
      {"files = \"payload\"\nmethod = 3\n", "project.toml:2:10: method: value 3 is out of range 0..2; hint: \"auto\""},
      {"files = \"payload\"\nmethod = \"best\"\n", "project.toml:2:10: method: unknown method; hint: \"auto\""},
      {"files = \"payload\"\ncodepage = 12345\n", "codepage: code page 12345 is not supported"},
      {"files = \"payload\"\nlayout = \"2.7\"\n", "layout: unknown data block layout"},
      {"files = \"payload\"\non_failure = \"undo\"\n", "on_failure: unknown value; hint: \"rollback\""},
      {"files = \"payload\"\nkeep_obsolete = 1\n", "keep_obsolete: value is an integer, expected a boolean"},
      {"files = \"payload\"\n[product]\nid = 'Vendor\\App'\n", "project.toml:3:6: id: the id names a registry key: no \\"},
      {"files = \"payload\"\n[product]\nid = \"\"\n", "id: the text is empty"},
      {"files = \"payload\"\n[product]\nversoin = \"1\"\n", "versoin: unknown key; hint: did you mean `version`?"},
      {"files = \"payload\"\n[product]\nversion = \"2\"\n[settings]\nDisplayVersion = \"1\"\n",
       "project.toml:3:11: version: the version is given twice"},
      {"files = \"payload\"\nlanguage = \"de\"\n", "project.toml:2:12: language: unknown language; hint: \"auto\""},
      {"files = \"payload\"\nlanguage = 2\n", "language: value is an integer, expected a string"},
      {"files = \"payload\"\n[pictures]\nside = \"a.bmp\"\n", "project.toml:3:8: side: unknown picture"},
      {"files = \"payload\"\n[pictures]\nbackground = \"payload/a.txt\"\n", "a.txt\": cannot read it as PNG, JPEG, GIF or BMP"},
      {"files = \"payload\"\n[pictures]\ndialog = \"core.bmp\"\n", "core.bmp\": cannot read it as PNG, JPEG, GIF or BMP"},
      {"files = \"payload\"\n[settings\n", "project.toml:2:"},
      {"files = \"payload\"\nlayout = \"2.50\"\n[settings]\nTempRunCommand = \"x\"\n",
       "project.toml:4:18: TempRunCommand: data block layout 2.50 does not store this setting"},
      {"files = \"payload\"\nlayout = \"none\"\n[settings]\nOsFlags = 1\n",
       "OsFlags: data block layout none does not store this setting"},
      // Windows paths in double quotes: an escape that TOML takes, or one it refuses.
      {head + "DefaultDir = \"C:\\new app\"\n",
       "project.toml:3:14: DefaultDir: the text holds the control character U+000A (a line break); hint: in double "
       "quotes a backslash starts an escape"},
      {"files = \"payload\"\nstub = \"D:\\tmp\\\\setup.exe\"\n", "stub: the text holds the control character U+0009 (a tab)"},
      {head + "DefaultDir = \"C:\\Program Files\\App\"\n", "project.toml:3:18: Error while parsing string: unknown escape sequence '\\P'; hint: in "
       "double quotes a backslash starts an escape"},
      {head + "FolderMap = [\"a.exe=C:\\new\"]\n", "FolderMap: the text holds the control character U+000A"},
      {head + "ProductName = \"A\\u0007\"\n", "ProductName: the text holds the control character U+0007;"},
      // Near misses name the key that was meant, or where it belongs.
      {head + "ProductNmae = \"x\"\n", "ProductNmae: unknown setting; hint: did you mean `ProductName`?"},
      {head + "osflags = 1\n", "did you mean `OsFlags`?"},
      {"files = \"payload\"\nouptut = \"x.exe\"\n", "ouptut: unknown key; hint: did you mean `output`?"},
      {"files = \"payload\"\nProductName = \"x\"\n", "ProductName: unknown key; hint: `ProductName` is a setting: put it under [settings]"},
      {head + "output = \"x.exe\"\n", "output: unknown setting; hint: `output` is a top-level key: put it above"},
      {"files = \"payload\"\n[pictures]\nbackgroud = \"a.bmp\"\n", "backgroud: unknown picture; hint: did you mean `background`?"},
      {head + "Wibble = 1\n", "Wibble: unknown setting; hint: setting names are written"},
  };
  // A shared TempFolder is enough because each case overwrites project.toml before loading.
  for (const Case& c : cases) EXPECT_THAT(LoadError(dir, c.toml), HasSubstr(c.expected)) << c.toml;
}

// One file with each value form: a table pointing at a file, an array of lines, colour names, a
// negative number, a hex integer and booleans. Each check pins the stored result.
TEST(BuilderProject, ReadsEveryKindOfValue) {
  TempFolder dir;
  dir.Write("payload/a.txt", "a");
  // The BOM is dropped and the LF breaks become CRLF; the last character is converted to code page
  // 936, as the AgreementText check shows.
  dir.Write("license.txt", "\xEF\xBB\xBFline one\nline \xE4\xB8\xAD\n");
  dir.Write("project.toml",
            "files = \"payload\"\nmethod = 1\nlevel = 9\nsolid = true\nlayout = \"2.50\"\non_failure = \"keep\"\n"
            "language = \"en\"\n"
            "stub = \"stubs/setup.exe\"\n"
            "[settings]\n"
            "ProductName = \"\xE4\xB8\xAD\xE6\x96\x87\"\n"  // 中文
            "DefaultDir = '<PROGRAMS>\\App'\n"
            "AgreementText = { file = \"license.txt\" }\n"
            "RegistryEntries = ['HKEY_CURRENT_USER\\Software\\A', 'HKEY_CURRENT_USER\\Software\\A\\v=1']\n"
            "GradientTop = \"#102030\"\n"
            "BackgroundColor = \"BtnFace\"\n"
            "GradientBottom = -5\n"
            "TitleColor = \"auto\"\n"
            "TitleFontStyle = [\"bold\", \"heavy\"]\n"
            "OsFlags = 0x30\n"
            "GradientEnabled = false\n"
            "OverwritePolicy = 3\n"
            "WaitForPostInstall = true\n");
  Project p = LoadProject(dir / "project.toml");
  EXPECT_NO_THROW(CheckLayoutFields(p));
  const TSetupRec& s = p.settings;
  EXPECT_EQ(s.KeepOnFailure, 1);
  EXPECT_EQ(s.Language, 2);  // "en"
  EXPECT_EQ(p.filesDir, dir / "payload");
  EXPECT_EQ(p.stub, dir / "stubs/setup.exe");
  EXPECT_EQ(p.method, 1);
  EXPECT_EQ(p.level, 9);
  // A missing method key gives the same kMethodAuto as "auto", while a number is stored as given.
  for (auto [text, method] : {std::pair{"method = \"auto\"\n", kMethodAuto}, {"method = 2\n", 2}, {"", kMethodAuto}}) {
    dir.Write("methods.toml", std::string("files = \"payload\"\n") + text);
    EXPECT_EQ(LoadProject(dir / "methods.toml").method, method) << text;
  }
  EXPECT_TRUE(p.solid);
  EXPECT_EQ(p.layout, BlockLayout::V250);
  EXPECT_STREQ(s.ProductName.c_str(), "\xD6\xD0\xCE\xC4");  // 中文 in code page 936
  EXPECT_STREQ(s.DefaultDir.c_str(), "<PROGRAMS>\\App");
  EXPECT_STREQ(s.AgreementText.c_str(), "line one\r\nline \xD6\xD0\r\n");
  EXPECT_STREQ(s.RegistryEntries.c_str(), "HKEY_CURRENT_USER\\Software\\A\r\nHKEY_CURRENT_USER\\Software\\A\\v=1");
  // "#102030" is stored with its bytes reversed, red in the low byte: 0x302010.
  EXPECT_EQ(s.GradientTop, 0x302010);
  // A named system colour is stored with the high bit set, BtnFace as 0x8000000F, and "auto" for
  // TitleColor becomes -1.
  EXPECT_EQ((u32)s.BackgroundColor, 0x8000000Fu);
  EXPECT_EQ(s.GradientBottom, -5);
  EXPECT_EQ(s.TitleColor, -1);
  EXPECT_EQ(s.TitleFontStyle, 34u);
  EXPECT_EQ(s.OsFlags, 0x30u);
  EXPECT_EQ(s.GradientEnabled, 0);
  EXPECT_EQ(s.OverwritePolicy, 3);
  EXPECT_EQ(s.WaitForPostInstall, 1);
  // Keys left out keep the stub's start values.
  EXPECT_EQ(s.BackgroundCaption, 1);
  EXPECT_TRUE(s.GroupName.Empty());
  // Without [product] the product name identifies the product.
  EXPECT_STREQ(s.ProductId.c_str(), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(s.KeepObsolete, 0);
}

// The id goes to ProductId. The version, publisher and url become DisplayVersion=, Publisher= and
// URLInfoAbout= lines joined by CRLF in ReservedText1.
TEST(BuilderProject, ProductTableGoesToTheIdAndTheInstalledProgramsValues) {
  TempFolder dir;
  dir.Write("payload/a.txt", "a");
  dir.Write("project.toml",
            "files = \"payload\"\nuninstall = \"a.exe\"\nkeep_obsolete = true\n"
            "[product]\nid = \"HelloDemo\"\nversion = \"2.0\"\npublisher = \"Hello Ltd\"\nurl = \"https://example.org/\"\n"
            "[settings]\nProductName = \"Hello Demo 2.0\"\n");
  Project p = LoadProject(dir / "project.toml");
  EXPECT_STREQ(p.settings.ProductId.c_str(), "HelloDemo");
  EXPECT_EQ(p.settings.KeepObsolete, 1);
  EXPECT_STREQ(p.settings.ReservedText1.c_str(),
               "DisplayVersion=2.0\r\nPublisher=Hello Ltd\r\nURLInfoAbout=https://example.org/");
}

// Texts of several lines keep their line breaks (and an agreement its tabs).
TEST(BuilderProject, TextsOfSeveralLinesTakeLineBreaks) {
  // TOML escapes are decoded first; the resulting \n then becomes \r\n, while the tab is kept.
  TempFolder dir;
  dir.Write("payload/a.txt", "a");
  dir.Write("project.toml",
            "files = \"payload\"\n[settings]\nAgreementText = \"One\\tTwo\\nThree\"\n"
            "RegistryEntries = \"HKEY_CURRENT_USER\\\\A\\nHKEY_CURRENT_USER\\\\B\"\nFolderMap = [\"a.txt=<WINDIR>\"]\n");
  Project p = LoadProject(dir / "project.toml");
  EXPECT_STREQ(p.settings.AgreementText.c_str(), "One\tTwo\r\nThree");
  EXPECT_STREQ(p.settings.RegistryEntries.c_str(), "HKEY_CURRENT_USER\\A\r\nHKEY_CURRENT_USER\\B");
  EXPECT_TRUE(p.warnings.empty());
}

// Doubts that do not stop the build.
TEST(BuilderProject, WarnsOfAnEmptyPayloadAndAnEmptyInstallDirMacro) {
  // Each case yields either no warning or exactly one, checked by substring.
  TempFolder dir;
  std::filesystem::create_directories(dir / "empty");
  dir.Write("payload/a.txt", "a");
  struct Case {
    std::string toml, warning;
  } cases[] = {
      {"files = \"empty\"\n", "project.toml:1:9: files: folder \""},
      {"files = \"payload\"\n[settings]\nDefaultDir = '<INSTALLDIR>\\App'\n",
       "project.toml:3:14: DefaultDir: <INSTALLDIR> is empty here"},
      {"files = \"payload\"\n[settings]\nDefaultDir = '<PROGRAMS>\\App'\nLaunchProgram = '<INSTALLDIR>\\a.txt'\n", ""},
  };
  for (const Case& c : cases) {
    dir.Write("project.toml", c.toml);
    std::vector<std::string> warnings = LoadProject(dir / "project.toml").warnings;
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.toml;
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.toml;
      EXPECT_THAT(warnings[0], HasSubstr(c.warning));
    }
  }
  // The empty payload warning continues past the folder name with the consequence.
  dir.Write("project.toml", "files = \"empty\"\n");
  EXPECT_THAT(LoadProject(dir / "project.toml").warnings[0], HasSubstr("is empty: the package installs no files"));
}

// A lone LF, a lone CR and an existing CRLF each become exactly one CRLF, so text that already has
// CRLF is not doubled; empty input stays empty.
TEST(BuilderProject, LineBreaksBecomeCrLf) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"a\nb", "a\r\nb"}, {"a\r\nb\n", "a\r\nb\r\n"}, {"a\rb", "a\r\nb"}, {"a\n\nb", "a\r\n\r\nb"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(WithCrLf(c.in), c.out) << c.in;
}

// Conversion refuses rather than substitutes: badOffset counts UTF-8 input bytes, so it is 2 for
// the character after "ab".
TEST(BuilderProject, CodePageConversionIsStrict) {
  CodePageResult ok = ConvertFromUtf8("ab\xE4\xB8\xAD", 936);
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(ok.bytes, "ab\xD6\xD0");
  CodePageResult bad = ConvertFromUtf8("ab\xE4\xB8\xAD", 1252);  // 中 is not in the western page
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.badOffset, 2u);
  EXPECT_EQ(ConvertToUtf8("\xD6\xD0", 936), "\xE4\xB8\xAD");
}

}  // namespace

namespace {

// The "ok:" prefix tells an empty password apart from an error message.
std::string PasswordOutcome(const TempFolder& dir, const std::string& keys) {
  dir.Write("project.toml", "files = \"payload\"\n" + keys);
  try {
    Project p = LoadProject(dir / "project.toml");
    return "ok:" + ResolvePassword(p);
  } catch (const BuildFailure& e) {
    return e.what();
  }
}

// Only the first line of a password file is used, without its line break. The limit counts bytes
// in the project code page, so two Chinese characters take four bytes, and 25 ASCII bytes exceed
// the limit of 24.
TEST(BuilderProject, PasswordComesFromAFileOrTheEnvironmentAndMustSuitTheInstaller) {
  TempFolder dir;
  dir.Write("payload/a.txt", "a");
  dir.Write("secret.txt", "open sesame\r\nsecond line\n");
  dir.Write("long.txt", std::string(25, 'x'));
  dir.Write("chinese.txt", "\xE5\xAF\x86\xE7\xA0\x81");  // two characters, four bytes in code page 936
  dir.Write("emoji.txt", "pass\xF0\x9F\x98\x80");
  // The environment is set inside the test so both the set and the unset cases are fixed; column
  // 16 in the unset case is where the value follows "password_env = ".
  setenv("QX_TEST_PASSWORD", "from env", 1);
  unsetenv("QX_TEST_UNSET");
  struct Case {
    std::string keys, expected;
  } cases[] = {
      {"", "ok:"},
      {"password_file = \"secret.txt\"\n", "ok:open sesame"},
      {"password_env = \"QX_TEST_PASSWORD\"\n", "ok:from env"},
      {"password_file = \"chinese.txt\"\n", "ok:\xC3\xDC\xC2\xEB"},
      {"password_env = \"QX_TEST_UNSET\"\n", "project.toml:2:16: password_env: the environment variable QX_TEST_UNSET is not set"},
      {"password_file = \"long.txt\"\n", "password: the password takes 25 bytes in code page 936; the installer accepts at most 24"},
      {"password_file = \"emoji.txt\"\n", "password: the password has a character that code page 936 cannot hold"},
      {"password_file = \"none.txt\"\n", "project.toml:2:17: password_file: cannot read \""},
      {"password_file = \"secret.txt\"\npassword_env = \"X\"\n", ": the password is given twice; hint: keep one of"},
      {"password = \"plain\"\n", "password: unknown key"},
  };
  for (const Case& c : cases) EXPECT_THAT(PasswordOutcome(dir, c.keys), HasSubstr(c.expected)) << c.keys;
}

}  // namespace

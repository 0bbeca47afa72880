/*
 * Tests how registry lines of the form "ROOT\\key path\\name=data" are parsed, and the text logged
 * for them. It also tests ApplyRegistryEntries, which opens each key, writes its value through the
 * host and records the line in the log under its line index. Fixed system lookups make <WINDIR>
 * expand to C:\\WINDOWS.
 */
#include "postinstall/registry_entries.h"
#include "postinstall_steps_fixture.h"

namespace {

// The root name is kept as written, and an unrecognised one such as "HKLM" falls back to
// RootCurrentUser. "$I" or "$i" marks a number: "-7" reads as 7 and non-digits as 0. One pair of
// surrounding quotes is stripped, and data splits at the first "=". A line without "=" only opens
// a key, and comments, blanks and lines without a root are not used.
TEST(RegistryLines, Forms) {
  struct Case {
    const char* line;
    bool used;
    const char* root;
    // The RegistryRoot expected from the root name.
    RegistryRoot key;
    const char* path;
    bool value;
    const char* name;
    bool number;
    u32 n;
    const char* data;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path=\"<INSTALLDIR>\"", true, "HKEY_LOCAL_MACHINE",
       RootLocalMachine, "\\Software\\Vendor\\App", true, "Path", false, 0, "<INSTALLDIR>"},
      {"HKEY_CURRENT_USER\\Software\\Vendor\\App\\Count=$I42", true, "HKEY_CURRENT_USER", RootCurrentUser,
       "\\Software\\Vendor\\App", true, "Count", true, 42, ""},
      {"HKEY_CURRENT_USER\\S\\N=$i-7", true, "HKEY_CURRENT_USER", RootCurrentUser, "\\S", true, "N", true, 7, ""},
      {"HKEY_CURRENT_USER\\S\\N=$Ix", true, "HKEY_CURRENT_USER", RootCurrentUser, "\\S", true, "N", true, 0, ""},
      {"HKEY_CURRENT_USER\\S\\N=\"$I12\"", true, "HKEY_CURRENT_USER", RootCurrentUser, "\\S", true, "N", true, 12,
       ""},
      {"HKEY_CURRENT_USER\\S\\N=$I4294967295", true, "HKEY_CURRENT_USER", RootCurrentUser, "\\S", true, "N", true,
       4294967295u, ""},
      {"  HKEY_CURRENT_USER\\Software\\Vendor\\App  ", true, "HKEY_CURRENT_USER", RootCurrentUser,
       "\\Software\\Vendor\\App", false, "", false, 0, ""},
      {"HKLM\\Software\\X\\V=1", true, "HKLM", RootCurrentUser, "\\Software\\X", true, "V", false, 0, "1"},
      {"hkey_classes_root\\.qx\\=qxfile", true, "hkey_classes_root", RootClassesRoot, "\\.qx", true, "", false, 0,
       "qxfile"},
      {"HKEY_CURRENT_USER\\Software\\X\\V=a=b=c", true, "HKEY_CURRENT_USER", RootCurrentUser, "\\Software\\X", true,
       "V", false, 0, "a=b=c"},
      {"HKEY_USERS\\S\\Dir=C:\\a\\b", true, "HKEY_USERS", RootUsers, "\\S", true, "Dir", false, 0, "C:\\a\\b"},
      {"HKEY_CURRENT_CONFIG\\V=\"", true, "HKEY_CURRENT_CONFIG", RootCurrentConfig, "", true, "V", false, 0, ""},
      {"HKEY_DYN_DATA\\S\\Q=\"\"quoted\"\"", true, "HKEY_DYN_DATA", RootDynData, "\\S", true, "Q", false, 0,
       "\"quoted\""},
      {"HKEY_CURRENT_USER\\S\\E=", true, "HKEY_CURRENT_USER", RootCurrentUser, "\\S", true, "E", false, 0, ""},
      {"; a comment", false, "", RootCurrentUser, "", false, "", false, 0, ""},
      {"", false, "", RootCurrentUser, "", false, "", false, 0, ""},
      {"Name=C:\\x", false, "", RootCurrentUser, "", false, "", false, 0, ""},
  };
  for (const Case& c : cases) {
    TRegistryLine line;
    // ASSERT stops the test when usage differs, since the other fields mean nothing for an unused
    // line.
    ASSERT_EQ(ParseRegistryLine(c.line, line), c.used) << c.line;
    if (!c.used) continue;
    EXPECT_EQ(line.RootName, c.root) << c.line;
    EXPECT_EQ(line.Root, c.key) << c.line;
    EXPECT_EQ(line.KeyPath, c.path) << c.line;
    EXPECT_EQ(line.HasValue, c.value) << c.line;
    if (!c.value) continue;
    EXPECT_EQ(line.ValueName, c.name) << c.line;
    EXPECT_EQ(line.IsNumber, c.number) << c.line;
    if (c.number)
      EXPECT_EQ(line.Number, c.n) << c.line;
    else
      EXPECT_EQ(line.Data, c.data) << c.line;
  }
}

// The name, "=" and data together are cut to 255 characters. "Name=" takes 5, leaving 250 for the
// data. In the quoted case, 5 + 1 + 249 + 1 = 256, so the closing quote is cut and the opening one
// is still stripped.
TEST(RegistryLines, NameEqualsAndDataAreCutAt255Characters) {
  std::string data(300, 'd');
  TRegistryLine line;
  ASSERT_TRUE(ParseRegistryLine(("HKEY_CURRENT_USER\\S\\Name=" + data).c_str(), line));
  EXPECT_EQ(line.Data.Length(), 255 - 5);
  ASSERT_TRUE(ParseRegistryLine(("HKEY_CURRENT_USER\\S\\Name=\"" + std::string(249, 'd') + "\"").c_str(), line));
  EXPECT_EQ(line.Data.Length(), 249) << "the closing quote is the 256th character: it is cut, not removed";

  // A name that fills the limit loses its "=": only the key is opened.
  ASSERT_TRUE(ParseRegistryLine(("HKEY_CURRENT_USER\\S\\" + std::string(255, 'n') + "=x").c_str(), line));
  // Cutting at 255 leaves the 255-character name without its "=", so the line only opens the key.
  EXPECT_FALSE(line.HasValue);
  EXPECT_EQ(line.KeyPath, "\\S");
}

// The logged text is root plus key path with one trailing backslash. A value name is not part of
// it, and an existing trailing backslash is not doubled.
TEST(RegistryLines, LogTextEndsInBackslash) {
  struct Case {
    const char* line;
    const char* log;
  } cases[] = {
      {"HKEY_CURRENT_USER\\Software\\Vendor\\App", "HKEY_CURRENT_USER\\Software\\Vendor\\App\\"},
      {"HKEY_CURRENT_USER\\Software\\Vendor\\App\\", "HKEY_CURRENT_USER\\Software\\Vendor\\App\\"},
      {"HKLM\\Software\\X\\V=1", "HKLM\\Software\\X\\"},
      {"HKEY_CURRENT_USER\\V=1", "HKEY_CURRENT_USER\\"},
  };
  for (const Case& c : cases) {
    TRegistryLine line;
    ASSERT_TRUE(ParseRegistryLine(c.line, line));
    EXPECT_EQ(RegistryLogText(line), c.log) << c.line;
  }
}

// Every line takes an index, comments and blanks included, and lone "\n" and "\r" both end a line.
// The host gets the root as a number and the key path without its leading backslash. A key that
// fails to open gets no close. A value name is added to the logged key only when its write
// succeeds, so Denied and the default value log just the key.
TEST_F(PostInstallTest, RegistryEntriesAreWrittenAndLoggedByLineIndex) {
  StartLog();
  RecordingHost host;
  host.failingKeys = {"Software\\Locked"};
  host.failingValues = {"Denied"};
  const char* entries =
      "HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path=\"<INSTALLDIR>\"\r\n"
      "; comments take an index too\r\n"
      "\r\n"
      "HKEY_CURRENT_USER\\Software\\Vendor\\App\\Count=$I42\n"
      "HKEY_CURRENT_USER\\Software\\Vendor\\App\\\r"
      "HKEY_CURRENT_USER\\Software\\Locked\\V=1\r\n"
      "HKEY_CURRENT_USER\\Software\\X\\Denied=1\r\n"
      "HKEY_CURRENT_USER\\Software\\X\\=default <WINDIR>\r\n";
  // The locked key and the denied value fail; everything else is still written.
  EXPECT_FALSE(ApplyRegistryEntries(host, entries, "C:\\T"));

  std::vector<std::string> expected = {
      "key 2 Software\\Vendor\\App", "string Path=C:\\T", "close",
      "key 1 Software\\Vendor\\App", "number Count=42", "close",
      "key 1 Software\\Vendor\\App", "close",
      "key 1 Software\\Locked",
      "key 1 Software\\X", "string Denied=1", "close",
      "key 1 Software\\X", "string =default C:\\WINDOWS", "close",
  };
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(LogText(),
            "[Registry]\r\n"
            "0=HKEY_LOCAL_MACHINE\\Software\\Vendor\\App\\Path\r\n"
            "3=HKEY_CURRENT_USER\\Software\\Vendor\\App\\Count\r\n"
            "4=HKEY_CURRENT_USER\\Software\\Vendor\\App\\\r\n"
            "5=HKEY_CURRENT_USER\\Software\\Locked\\\r\n"
            "6=HKEY_CURRENT_USER\\Software\\X\\\r\n"
            "7=HKEY_CURRENT_USER\\Software\\X\\\r\n"
            "\r\n");
}

// Without StartLog the global log stays null, and entries are still written. Empty text returns
// true with no events, and a single line gives key, string and close.
TEST_F(PostInstallTest, RegistryEntriesWithoutLogOrLines) {
  RecordingHost host;
  EXPECT_TRUE(ApplyRegistryEntries(host, "", "C:\\T"));
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(ApplyRegistryEntries(host, "HKEY_CURRENT_USER\\Software\\X\\V=1", "C:\\T"));
  EXPECT_EQ(host.events.size(), 3u);
  EXPECT_EQ(UninstallLog, nullptr);
}

}  // namespace

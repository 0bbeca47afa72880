/*
 * Unit tests for registering an installed product's uninstall entry through a recording host. They
 * cover which product names may name the registry key and how a relative uninstall command is made
 * absolute against the destination and the folder map. They also cover how name=value lines are
 * read from the reserved text, and which key, value and close calls RegisterUninstall makes. The
 * fixture tests set the folder map or start the log, call the code under test, then compare the
 * whole event list and log text, so the order of writes is part of what is checked.
 */
#include "postinstall/uninstall_registration.h"
#include "postinstall_steps_fixture.h"

namespace {

// Per the cases, a name is rejected when it is empty, or when a backslash starts it, ends it or
// appears twice in a row; a single inner backslash and a dots-only name pass.
TEST(UninstallKey, UsableProductNames) {
  struct Case {
    const char* name;
    bool usable;
  } cases[] = {
      {"Hello Demo 1.0", true}, {"Vendor\\App", true}, {"..", true}, {"", false},
      {"\\", false},           {"\\App", false},      {"App\\", false}, {"Vendor\\\\App", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUsableUninstallKeyName(c.name), c.usable) << c.name;
}

TEST_F(PostInstallTest, UninstallCommandMadeAbsolute) {
  // Two CRLF-separated entries map uninst.exe to <WINDIR> and sub\remove.exe to D:\Keep; a command
  // whose file has no entry falls back to the destination folder.
  SetFolderMap("uninst.exe=<WINDIR>\r\nsub\\remove.exe=D:\\Keep");
  struct Case {
    const char* command;
    const char* destination;
    const char* absolute;
  } cases[] = {
      {"uninst.exe", "C:\\App", "C:\\WINDOWS\\uninst.exe"},
      {"uninst.exe /x", "C:\\App", "C:\\WINDOWS\\uninst.exe /x"},
      {"remove.exe", "C:\\App", "C:\\App\\remove.exe"},
      {"remove.exe", "C:\\Program Files\\App", "\"C:\\Program Files\\App\\remove.exe\""},
      {"remove.exe /all /q", "C:\\My App\\", "\"C:\\My App\\remove.exe\" /all /q"},
      {"\"my remove.exe\" /x", "C:\\App", "\"C:\\App\\my remove.exe\" /x"},
      {"sub\\remove.exe", "C:\\App", "D:\\Keep\\sub\\remove.exe"},
      {"C:\\App\\uninst.exe /remove", "C:\\Other", "C:\\App\\uninst.exe /remove"},
      {"\"C:\\Program Files\\App\\u.exe\" /x", "C:\\Other", "\"C:\\Program Files\\App\\u.exe\" /x"},
      {"\\\\srv\\share\\u.exe", "C:\\Other", "\\\\srv\\share\\u.exe"},
  };
  // Traced: remove.exe under C:\Program Files\App gains quotes because the joined path holds a
  // space, while arguments stay outside the quotes; a destination's trailing backslash is not
  // doubled; commands starting with a drive or a UNC path come back unchanged, quoted or not.
  for (const Case& c : cases)
    EXPECT_EQ(AbsoluteUninstallCommand(c.command, c.destination), c.absolute) << c.command;
}

TEST(UninstallKey, InstalledListTexts) {
  // InstalledListText yields one name=value line, and InstalledListValue finds a value by its
  // exact name among CRLF-separated lines.
  Text reserved = InstalledListText("DisplayVersion", "1.2.3");
  EXPECT_EQ(reserved, "DisplayVersion=1.2.3");
  EXPECT_EQ(InstalledListValue(reserved, "DisplayVersion"), "1.2.3");
  EXPECT_EQ(InstalledListValue("Other=1\r\nDisplayVersion=2.0\r\n", "DisplayVersion"), "2.0");
  // Another producer's reserved text means nothing here.
  EXPECT_EQ(InstalledListValue("1.2.3", "DisplayVersion"), "");
  // The name differs only in letter case from the one asked for, so it does not match.
  EXPECT_EQ(InstalledListValue("displayversion=1", "DisplayVersion"), "");
  EXPECT_EQ(InstalledListValue("", "DisplayVersion"), "");
}

// Gives each registration test a product name and a relative command with arguments; tests change
// only the fields they examine.
class UninstallTest : public PostInstallTest {
 protected:
  void SetUp() override {
    PostInstallTest::SetUp();
    settings.ProductName = "Hello Demo 1.0";
    settings.UninstallCommand = "uninst.exe /x";
  }
  TSetupRec settings;
  // Records each key, value and close call as a text event in order, and fails the keys and values
  // listed in failingKeys and failingValues.
  RecordingHost host;
};

TEST_F(UninstallTest, KeyValuesAndLog) {
  StartLog();
  settings.ReservedText1 = InstalledListText("DisplayVersion", "1.0");
  // A size of 5000 shows up as EstimatedSize=5; InstallLocation drops the destination's trailing
  // backslash, and DisplayIcon is the command's program path without its arguments.
  EXPECT_TRUE(RegisterUninstall(host, settings, "C:\\App\\", 5000));
  // The key line carries the root as 2, and the two flag numbers come last before close in every
  // expected list here.
  std::vector<std::string> expected = {
      "key 2 Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hello Demo 1.0",
      "string DisplayName=Hello Demo 1.0",
      "string UninstallString=C:\\App\\uninst.exe /x",
      "string DisplayIcon=C:\\App\\uninst.exe",
      "string InstallLocation=C:\\App",
      "string DisplayVersion=1.0",
      "number EstimatedSize=5",
      "number NoModify=1",
      "number NoRepair=1",
      "close",
  };
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(LogText(), "[Uninstall]\r\nKey=Hello Demo 1.0\r\n\r\n");
}

// An identity names the key, so that every version writes the same entry;
// the installed-programs values of the reserved text come along, the quiet
// command made absolute like the uninstall command.
TEST_F(UninstallTest, KeyNamedByTheProductIdWithTheListValues) {
  StartLog();
  settings.ProductName = "Hello Demo 2.0";
  settings.ProductId = "HelloDemo";
  settings.ReservedText1 = "DisplayVersion=2.0\r\nPublisher=Hello Ltd\r\nURLInfoAbout=https://example.org/\r\n"
                           "QuietUninstallString=uninst.exe /AUTO\r\nUnknown=x";
  // With size 0 no EstimatedSize is written, and the Unknown=x line of the reserved text is not
  // written either.
  EXPECT_TRUE(RegisterUninstall(host, settings, "C:\\App", 0));
  std::vector<std::string> expected = {
      "key 2 Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\HelloDemo",
      "string DisplayName=Hello Demo 2.0",
      "string UninstallString=C:\\App\\uninst.exe /x",
      "string DisplayIcon=C:\\App\\uninst.exe",
      "string InstallLocation=C:\\App",
      "string DisplayVersion=2.0",
      "string Publisher=Hello Ltd",
      "string URLInfoAbout=https://example.org/",
      "string QuietUninstallString=C:\\App\\uninst.exe /AUTO",
      "number NoModify=1",
      "number NoRepair=1",
      "close",
  };
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(LogText(), "[Uninstall]\r\nKey=HelloDemo\r\n\r\n");
}

// The keys the registry entries write, each once, go into the entry (where
// only administrators write) for the uninstaller to hold the log against.
TEST_F(UninstallTest, RecordsTheKeysTheRegistryEntriesWrite) {
  // Mixes long and short root names, a line without a key path and a repeat differing only in
  // case. The repeat is dropped, the comment line is ignored, and each kept key ends in a
  // backslash with its value name cut off. A line without '=' is kept whole.
  settings.RegistryEntries =
      "HKEY_CURRENT_USER\\Software\\Vendor\\App\\Path=<INSTALLDIR>\r\n"
      "a comment\r\n"
      "HKCU\\Software\\Vendor\\App\\Other=x\r\n"
      "HKEY_LOCAL_MACHINE\\Software\\Classes\\.qx\r\n"
      "hkey_current_user\\software\\vendor\\app\\Again=y\r\n";
  RegisterUninstall(host, settings, "C:\\", 0);
  // The keys value is checked as the event just before close, so at least two events are needed.
  ASSERT_GE(host.events.size(), 2u);
  EXPECT_EQ(host.events[host.events.size() - 2],
            "string QuorvixRegistryKeys=HKEY_CURRENT_USER\\Software\\Vendor\\App\\\r\nHKCU\\Software\\Vendor\\App\\"
            "\r\nHKEY_LOCAL_MACHINE\\Software\\Classes\\.qx\\");
}

TEST_F(UninstallTest, OptionalValuesAreLeftOutWhenUnknown) {
  RegisterUninstall(host, settings, "C:\\", 0);
  std::vector<std::string> expected = {
      "key 2 Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hello Demo 1.0",
      "string DisplayName=Hello Demo 1.0",
      "string UninstallString=C:\\uninst.exe /x",
      "string DisplayIcon=C:\\uninst.exe",
      "string InstallLocation=C:\\",
      "number NoModify=1",
      "number NoRepair=1",
      "close",
  };
  EXPECT_EQ(host.events, expected);
}

TEST_F(UninstallTest, NothingWithoutCommandOrUsableName) {
  StartLog();
  // Nothing to register is no failure.
  settings.UninstallCommand = "";
  // An empty command, an empty name and a lone backslash each return true without any host call or
  // log section.
  EXPECT_TRUE(RegisterUninstall(host, settings, "C:\\App", 1));
  settings.UninstallCommand = "uninst.exe";
  settings.ProductName = "";
  EXPECT_TRUE(RegisterUninstall(host, settings, "C:\\App", 1));
  settings.ProductName = "\\";
  EXPECT_TRUE(RegisterUninstall(host, settings, "C:\\App", 1));
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(LogText(), "");
}

TEST_F(UninstallTest, FailedWritesEndTheRegistration) {
  StartLog();
  host.failingKeys = {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hello Demo 1.0"};
  // When opening the key fails, only the key event is recorded and no close follows.
  EXPECT_FALSE(RegisterUninstall(host, settings, "C:\\App", 1));
  EXPECT_EQ(host.events.size(), 1u);

  host.failingKeys.clear();
  host.failingValues = {"UninstallString"};
  host.events.clear();
  // A failing value is still recorded, then the key is closed and nothing further is written; no
  // [Uninstall] section reaches the log.
  EXPECT_FALSE(RegisterUninstall(host, settings, "C:\\App", 1));
  std::vector<std::string> expected = {
      "key 2 Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hello Demo 1.0",
      "string DisplayName=Hello Demo 1.0", "string UninstallString=C:\\App\\uninst.exe /x", "close"};
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(LogText(), "");
}

}  // namespace

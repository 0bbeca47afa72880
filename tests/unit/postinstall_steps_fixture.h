// A post-install host that records what the steps ask of Windows, and a
// fixture with fixed system lookups, a scratch folder and a clean log.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/system_lookups.h"
#include "postinstall/post_install_host.h"
#include "postinstall/uninstall_log.h"
#include "startup/settings.h"
#include "text_printer.h"

// Copies exactly Length() characters of the Text.
inline std::string Str(const Text& t) { return std::string(t.c_str(), (size_t)t.Length()); }

// Turns each host call into one string appended to events, so tests can compare the whole call
// sequence. The failure sets make chosen calls return false after they are recorded.
class RecordingHost : public PostInstallHost {
 public:
  Text ProgramsFolder() override { return programs; }
  void ShowStatus(u32 id, const Text& argument) override {
    events.push_back("status " + std::to_string(id) + " " + Str(argument));
  }
  bool CreateShellLink(const TShellLink& l) override {
    events.push_back("link " + Str(l.LinkFile) + " | " + Str(l.Target) + " | " + Str(l.WorkingFolder) + " | " +
                     Str(l.Description) + " | " + Str(l.Arguments));
    // The link is recorded even when its save is made to fail.
    return failingLinks.count(Str(l.Target)) == 0;
  }
  std::set<std::string> failingLinks;  // targets whose shortcut cannot be saved
  void OpenFolder(const Text& folder) override { events.push_back("open " + Str(folder)); }
  bool OpenKey(RegistryRoot root, const Text& path) override {
    // The root is recorded as its numeric RegistryRoot value.
    events.push_back("key " + std::to_string(root) + " " + Str(path));
    return !failingKeys.count(Str(path));
  }
  bool WriteString(const char* name, const Text& value) override {
    events.push_back("string " + std::string(name) + "=" + Str(value));
    return !failingValues.count(name);
  }
  bool WriteNumber(const char* name, u32 value) override {
    events.push_back("number " + std::string(name) + "=" + std::to_string(value));
    return !failingValues.count(name);
  }
  void CloseKey() override { events.push_back("close"); }

  Text programs;
  std::set<std::string> failingKeys, failingValues;
  std::vector<std::string> events;
};

// Gives each test fixed system folders, an empty folder map, a fresh scratch folder and no
// uninstall log, and undoes all of it in TearDown.
class PostInstallTest : public ::testing::Test {
 protected:
  static Text Windows() { return "C:\\WINDOWS"; }
  static Text System() { return "C:\\WINDOWS\\SYSTEM32"; }
  static Text Temp() { return "C:\\TEMP\\"; }
  static bool NoRegistry(RegistryRoot, const char*, const char*, RegistryAccess, Text&) { return false; }
  static void NoEnvironment(TextList& entries) { entries.Clear(); }

  void SetUp() override {
    saved_ = SystemLookups;
    SystemLookups = {NoRegistry, Windows, System, Temp, NoEnvironment};
    char dir[] = "/tmp/qx_postinstall_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    native_ = dir;
    // root_ is the scratch path with backslashes, so the code under test sees Windows-style paths.
    root_ = native_;
    for (char& c : root_)
      if (c == '/') c = '\\';
    // Discards any log left by an earlier test, so each test starts with no log.
    DiscardUninstallLog();
    UninstallLogEnabled = 0;
  }
  void TearDown() override {
    SystemLookups = saved_;
    FolderMap.Clear();
    DiscardUninstallLog();
    UninstallLogEnabled = 0;
    // Removes the scratch folder and everything written into it.
    EXPECT_EQ(system(("rm -rf '" + native_ + "'").c_str()), 0);
  }
  void StartLog() {
    // Creates the global log at root\\!sfxunst.ini and enables logging, so the steps record what
    // they make.
    CreateUninstallLog((root_ + "\\!sfxunst.ini").c_str());
    UninstallLogEnabled = 1;
  }
  // Returns empty text when no log was started.
  std::string LogText() { return UninstallLog ? Str(UninstallLog->Contents()) : ""; }
  void SetFolderMap(const char* lines) { FolderMap.SetLines(lines, (i32)strlen(lines)); }

  TSystemLookups saved_;
  std::string native_, root_;  // the scratch folder, with "/" and with "\" separators
};

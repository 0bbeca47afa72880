/*
 * Tests how the builder adds an uninstaller to a package. AddUninstaller appends the uninstaller
 * file to the entries ScanPayload found and sets UninstallCommand in the settings, and
 * DescribeUninstaller reports the result from a list of file names and those settings. Each test
 * writes its own files into a TempFolder and starts from SetDefaultSettings, so cases share
 * nothing.
 */
#include <gtest/gtest.h>

#include "builder/archive/payload.h"
#include "builder/package/uninstaller_entry.h"
#include "builder/project/project.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"

namespace {

TEST(BuilderUninstaller, AddsTheFileAndTheCommand) {
  TempFolder dir;
  dir.Write("payload/readme.txt", "hi");
  dir.Write("stubs/setup.exe", "MZ stub");
  dir.Write("stubs/uninstall.exe", "MZ uninstaller");
  std::vector<PayloadEntry> entries = ScanPayload(dir / "payload", 437);
  TSetupRec settings;
  SetDefaultSettings(settings);
  settings.ProductName = "Demo";
  // The uninstaller is the uninstall.exe beside the stub; its 14 bytes are "MZ uninstaller", which
  // the size check below confirms.
  AddUninstaller(entries, UninstallerBesideStub(dir / "stubs/setup.exe"), dir / "p.toml", settings);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].info.name, "uninstall.exe");
  EXPECT_EQ(entries[1].size, 14u);
  EXPECT_EQ(settings.UninstallCommand, "uninstall.exe");
  EXPECT_EQ(DescribeUninstaller({"readme.txt", "uninstall.exe"}, settings),
            "uninstall.exe in the payload, registered as UninstallCommand");
  // With UninstallCommand cleared the description is "none" even though a file list is given.
  settings.UninstallCommand = "";
  EXPECT_EQ(DescribeUninstaller({"readme.txt"}, settings), "none");
}

// Each case must throw BuildFailure whose message names the problem; the payload's "Uninstall.EXE"
// clashes with "uninstall.exe" despite its letter case.
TEST(BuilderUninstaller, ClearErrors) {
  TempFolder dir;
  dir.Write("payload/Uninstall.EXE", "mine");
  dir.Write("clean/readme.txt", "hi");
  dir.Write("stubs/uninstall.exe", "MZ");
  struct Case {
    const char* payload;
    const char* uninstaller;
    const char* product;
    const char* command;
    const char* message;
  } cases[] = {
      {"clean", "stubs/missing.exe", "Demo", "", "uninstall.exe is missing"},
      {"payload", "stubs/uninstall.exe", "Demo", "", "already holds uninstall.exe"},
      {"clean", "stubs/uninstall.exe", "Demo", "remove.exe /x", "UninstallCommand is set too"},
      {"clean", "stubs/uninstall.exe", "", "", "ProductName is empty"},
  };
  for (const Case& c : cases) {
    std::vector<PayloadEntry> entries = ScanPayload(dir / c.payload, 437);
    TSetupRec settings;
    SetDefaultSettings(settings);
    settings.ProductName = c.product;
    settings.UninstallCommand = c.command;
    try {
      AddUninstaller(entries, dir / c.uninstaller, dir / "p.toml", settings);
      // Reached only when AddUninstaller returned without throwing.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const BuildFailure& e) {
      // The message need only contain the expected text.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace

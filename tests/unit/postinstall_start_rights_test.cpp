// Whose rights a program started after the installation gets, and the
// project-file flag that changes it.
#include <gtest/gtest.h>

#include "builder/project/project.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"
#include "postinstall/start_rights.h"

namespace {

TEST(StartRights, OnlyWhatTheInstallationWaitsForOrThePackageAsksForKeepsItsRights) {
  struct Case {
    bool waited;
    i32 reservedValue;
    AfterInstallStart expected;
  } cases[] = {
      {false, 0, StartAsUser},
      {true, 0, StartWithSetup},
      {false, kStartElevatedBit, StartWithSetup},
      {true, kStartElevatedBit, StartWithSetup},
      // Other bits of the reserved value mean nothing here.
      {false, ~kStartElevatedBit, StartAsUser},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseStart(c.waited, c.reservedValue), c.expected) << c.waited << " " << c.reservedValue;
}

// The project file's flag sets the bit the stub reads; a layout without tail A
// cannot carry it.
TEST(StartRights, ProjectFlagSetsTheBitTheStubReads) {
  TempFolder dir;
  dir.Write("payload/a.txt", "a");
  for (bool elevated : {false, true}) {
    dir.Write("project.toml", std::string("files = \"payload\"\n[settings]\nStartElevated = ") +
                                  (elevated ? "true" : "false") + "\n");
    Project p = LoadProject(dir / "project.toml");
    EXPECT_EQ(ChooseStart(false, p.settings.ReservedValue), elevated ? StartWithSetup : StartAsUser);
  }
  dir.Write("project.toml", "files = \"payload\"\nlayout = \"none\"\n[settings]\nStartElevated = true\n");
  Project p = LoadProject(dir / "project.toml");
  EXPECT_THROW(CheckLayoutFields(p), BuildFailure);
}

}  // namespace

// Archives split into volumes: naming, finding and reading them, as the
// extraction run meets them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "archive/error_code.h"
#include "archive/volumes.h"
#include "common/resource_ids.h"
#include "dialogs/install_outcome.h"
#include "extract/extraction.h"
#include "extract_fixture.h"
#include "startup/settings.h"

namespace extract_test {
namespace {

using ::testing::ElementsAre;

// Each case runs through NextVolumeNameOf, which rewrites the buffer in place. A first volume's
// extension becomes C00, and C00 to C98 count up by one. C99 rolls over to the plain number 100,
// and 999 has no successor, so the call returns false.
TEST(VolumeNames, NextNameFollowsTheNumberInTheExtension) {
  struct Case {
    const char* from;
    const char* to;  // nullptr: no further name
  } cases[] = {
      {"C:\\setup\\setup.exe", "C:\\setup\\setup.C00"},
      {"setup.C00", "setup.C01"},
      {"setup.C98", "setup.C99"},
      {"setup.C99", "setup.100"},
      {"setup.100", "setup.101"},
      {"setup.998", "setup.999"},
      {"setup.999", nullptr},
      {"setup.C07z", "setup.C08z"},        // only the three characters after the dot change
      {"D:\\v1.0\\setup", "D:\\v1.0\\setup.C00"},  // a dot in a folder name is no extension
      {"setup.ex", "setup.C00"},            // fewer than three characters are filled up
      {"/tmp/pkg/out.exe", "/tmp/pkg/out.C00"},
  };
  for (const Case& c : cases) {
    // The buffer is kMaxPath long so the call has room to append ".C00" to a name without an
    // extension.
    char path[kMaxPath];
    std::strcpy(path, c.from);
    bool named = NextVolumeNameOf(path, kMaxPath);
    // When no name follows, only the result is checked, not what is left in the buffer.
    EXPECT_EQ(named, c.to != nullptr) << c.from;
    if (c.to) EXPECT_STREQ(path, c.to) << c.from;
  }
}

// Only the name and data are set; every other field keeps the TestEntry default.
TestEntry Stored(const std::string& name, const std::string& data) {
  TestEntry e;
  e.name = name;
  e.data = data;
  return e;
}

// i*7 alone would repeat every 256 bytes. The i/251 term shifts the pattern every 251 bytes, so a
// slice delivered from the wrong offset shows up. For example, byte 251 is (1757 + 1) mod 256 =
// 222.
std::string Pattern(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7 + i / 251);
  return s;
}

// The volume pieces read as start, length and a continues-flag. big's pieces are 0+3000 in the
// first volume, 3000+1 in package.C00 and 3001+1999 in package.C01, which add up to its 5000
// bytes.
class VolumeTest : public ExtractTest {
 protected:
  // big spans three volumes (cut at each volume's last byte, one byte in the
  // middle one); empty sits at the start of the third volume behind the
  // continuation; after follows it.
  TestEntry big = Stored("big.bin", Pattern(5000));
  TestEntry small = Stored("small.txt", "before");
  TestEntry empty = Stored("empty.txt", "");
  TestEntry after = Stored("after.txt", "the end");

  // The paths the host is expected to be asked about are built from root_.
  fs::path Volume(const std::string& name) const { return root_ / name; }

  // These are the names the naming rule gives after the first volume. Tests that move or rename
  // them must then be asked for them.
  void WriteSet(const fs::path& folder) {
    WriteFile(folder / "package.C00", VolumeBytes({{big, 3000, 1, true}}));
    WriteFile(folder / "package.C01", VolumeBytes({{big, 3001, 1999, false}, {empty, 0, 0, false}, {after, 0, 7, false}}));
  }
  // Passed to Run as the archive itself: small whole, then big's first 3000 bytes flagged to
  // continue.
  std::string First() { return VolumeBytes({{small, 0, 6, false}, {big, 0, 3000, true}}); }

  // empty.txt has no bytes, so only its existence is checked.
  void ExpectInstalled() {
    EXPECT_EQ(ReadFile(Dest("small.txt")), "before");
    EXPECT_TRUE(ReadFile(Dest("big.bin")) == big.data);
    EXPECT_TRUE(fs::exists(Dest("empty.txt")));
    EXPECT_EQ(ReadFile(Dest("after.txt")), "the end");
    EXPECT_EQ(result_.FailedFiles, 0u);
  }
};

TEST_F(VolumeTest, EntryAcrossThreeVolumesIsDecodedWithoutAGap) {
  WriteSet(root_);
  Run(First());
  ExpectInstalled();
  EXPECT_TRUE(host_.volumesAsked.empty());
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(host_.ownerStatus, "text 65435");
}

// big is kept, yet its continuation in both later volumes must still be read past to reach
// after.txt, and no question may be asked.
TEST_F(VolumeTest, EntryAcrossThreeVolumesIsSkippedWhenKept) {
  WriteSet(root_);
  WriteFile(Dest("big.bin"), "keep me");
  Settings.OverwritePolicy = 3;  // keep existing files
  Run(First());
  EXPECT_EQ(ReadFile(Dest("big.bin")), "keep me");
  EXPECT_EQ(ReadFile(Dest("after.txt")), "the end");
  EXPECT_TRUE(host_.volumesAsked.empty());
}

// The answer is a folder. Only package.C00 is asked for, and package.C01 is then found in that
// same folder without a second question.
TEST_F(VolumeTest, VolumeInAnotherFolderIsAskedForOnceThenFoundThere) {
  fs::path elsewhere = root_ / "disk2";
  fs::create_directories(elsewhere);
  WriteSet(elsewhere);
  host_.volumeAnswers = {elsewhere.string()};  // a folder: the expected name is added
  Run(First());
  ExpectInstalled();
  EXPECT_THAT(host_.volumesAsked, ElementsAre(Volume("package.C00").string()));
  EXPECT_FALSE(result_.VolumeCancelled);
}

TEST_F(VolumeTest, AFileOfAnyNameMayBeNamed) {
  WriteFile(root_ / "renamed.bin", VolumeBytes({{big, 3000, 1, true}}));
  WriteFile(root_ / "package.C01", VolumeBytes({{big, 3001, 1999, false}, {empty, 0, 0, false}, {after, 0, 7, false}}));
  host_.volumeAnswers = {(root_ / "renamed.bin").string()};
  Run(First());
  ExpectInstalled();
  EXPECT_EQ(host_.volumesAsked.size(), 1u);
}

// Nothing is written beside the first volume and no answer is queued. The question ends as
// cancelled, the run stops with one error message, and after.txt is never reached.
TEST_F(VolumeTest, CancelledQuestionStopsTheRunAndEndsTheWizard) {
  Run(First());
  EXPECT_THAT(host_.volumesAsked, ElementsAre(Volume("package.C00").string()));
  EXPECT_TRUE(result_.Stopped);
  EXPECT_TRUE(result_.VolumeCancelled);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "Error: 3");
  EXPECT_FALSE(fs::exists(Dest("after.txt")));
}

TEST_F(VolumeTest, WhatIsNoNextVolumeIsRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no archive at all", std::string(3000, 'x')},
      {"another package's volume", VolumeBytes({{Stored("other.bin", Pattern(10)), 5, 5, false}})},
      {"the volume after the next", VolumeBytes({{after, 0, 7, false}})},
      {"a first volume", First()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is rebuilt by hand for each case, and host_ is replaced in between, so files and
    // recorded questions do not carry over.
    TearDown();
    host_ = RecordingHost();
    SetUp();
    WriteFile(Volume("package.C00"), c.bytes);
    Run(First());
    EXPECT_TRUE(host_.volumesAsked.empty());
    ASSERT_GE(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "text 65428");
    EXPECT_EQ(host_.messages[0].icon, IconError);
    EXPECT_FALSE(ReadFile(Dest("big.bin")) == big.data);
    EXPECT_FALSE(fs::exists(Dest("after.txt")));
  }
}

// Cutting 7 + 20 bytes removes after.txt's 7 data bytes and the last 20 bytes of its header. big's
// 2000 bytes still arrive whole, and the read then fails inside the header.
TEST_F(VolumeTest, VolumeThatEndsInsideAHeaderIsAReadError) {
  std::string next = VolumeBytes({{big, 3000, 2000, false}, {after, 0, 7, false}});
  WriteFile(Volume("package.C00"), next.substr(0, next.size() - 7 - 20));
  options_.KeepOnFailure = true;
  Run(First());
  EXPECT_TRUE(ReadFile(Dest("big.bin")) == big.data);
  EXPECT_FALSE(fs::exists(Dest("after.txt")));
  EXPECT_THAT(Captions(), ::testing::Contains((uint32_t)kStrReadError));
}

}  // namespace
}  // namespace extract_test

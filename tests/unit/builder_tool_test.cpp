// The builder as a tool in a build pipeline: where it writes, where the
// signing command runs, what it says about names and progress.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "builder/package/package_writer.h"
#include "builder/package/stub_location.h"
#include "builder/readback/package_reader.h"
#include "builder/readback/settings_printer.h"
#include "builder/util/entry_name_pages.h"
#include "builder/util/failure.h"
#include "builder/util/nearest_name.h"
#include "builder/util/pe_version.h"
#include "builder/util/progress_bar.h"
#include "builder_fixture.h"
#include "startup/macros.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct SmallProject {
  TempFolder dir;
  Project project;
  SmallProject() {
    dir.Write("stub.exe", std::string(4096, 'M'));
    dir.Write("project/payload/a.txt", "alpha");
    project.projectFile = dir / "project/project.toml";
    project.filesDir = dir / "project/payload";
    project.stub = dir / "stub.exe";
    project.output = dir / "project/setup.exe";
    project.signWhere = "project.toml:3:1";
    SetDefaultSettings(project.settings);
  }
};

TEST(BuilderTool, OutputFolderIsCreated) {
  SmallProject f;
  f.project.output = f.dir / "dist/nightly/setup.exe";
  PackageSummary summary = WritePackage(f.project, PackageOptions());
  EXPECT_EQ(fs::file_size(f.project.output), summary.packageSize);

  // A file where the folder should be: a message naming it, no package.
  f.dir.Write("taken", "");
  f.project.output = f.dir / "taken/setup.exe";
  try {
    WritePackage(f.project, PackageOptions());
    ADD_FAILURE() << "the build succeeded";
  } catch (const BuildFailure& e) {
    EXPECT_THAT(e.what(), HasSubstr("taken: output: cannot create the output folder"));
  }
}

// An installed builder, a release folder and the build tree each find their
// own stub; an override is the only place looked in.
TEST(BuilderTool, StubIsFoundFromTheBuildersOwnFolder) {
  TempFolder dir;
  fs::path bin = dir / "prefix/bin";
  std::vector<fs::path> folders = StubFolders(bin, nullptr);
  EXPECT_EQ(folders, (std::vector<fs::path>{bin, dir / "prefix/share/quorvix", dir / "prefix/i686"}));
  EXPECT_EQ(StubFolders(bin, "/opt/stubs"), std::vector<fs::path>{"/opt/stubs"});

  try {
    FindStub(folders);
    ADD_FAILURE() << "found a stub in empty folders";
  } catch (const BuildFailure& e) {
    EXPECT_THAT(e.what(), HasSubstr("stub: no setup.exe found (looked in " + bin.string() + ", "));
    EXPECT_THAT(e.what(), HasSubstr("QUORVIX_STUB_DIR"));
  }
  dir.Write("prefix/i686/setup.exe", "build tree");
  EXPECT_EQ(FindStub(folders), dir / "prefix/i686/setup.exe");
  dir.Write("prefix/share/quorvix/setup.exe", "installed");
  EXPECT_EQ(FindStub(folders), dir / "prefix/share/quorvix/setup.exe");
}

TEST(BuilderTool, VersionComesFromTheFixedVersionInformation) {
  std::vector<u8> program(64, 'M');
  const u8 fixed[] = {0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0,  // signature, structure version 1.0
                      2, 0, 1, 0, 4, 0, 3, 0};              // 1.2, 3.4
  program.insert(program.begin() + 32, fixed, fixed + sizeof fixed);
  EXPECT_EQ(PeFileVersion(program), "1.2.3.4");
  EXPECT_EQ(PeFileVersion(std::vector<u8>(64, 'M')), "");
  EXPECT_EQ(PeFileVersion(std::vector<u8>(fixed, fixed + 12)), "");  // cut short
}

// Key and password files of the signing command are named relative to the
// project file, as every other path is, whatever the current folder.
TEST(BuilderTool, SignCommandRunsInTheProjectFolder) {
  SmallProject f;
  fs::path script = f.dir.Write("project/tools/sign.sh",
                                "#!/bin/sh\npwd > \"$2.where\"\necho \"$1\" >> \"$2.where\"\nexit 3\n");
  fs::permissions(script, fs::perms::owner_all);
  f.project.signCommand = "tools/sign.sh {in} {out}";
  try {
    WritePackage(f.project, PackageOptions());
    ADD_FAILURE() << "the build succeeded";
  } catch (const BuildFailure& e) {
    EXPECT_THAT(e.what(), HasSubstr("failed with exit code 3"));
  }
  std::string where = ReadWhole(f.dir / "project/setup.exe.partial.signed.where");
  EXPECT_EQ(where, (f.dir / "project").string() + "\n" + (f.dir / "project/setup.exe.partial").string() + "\n");
}

TEST(BuilderTool, NamesThatReadDifferentlyOnAUsWindowsAreWarnedAbout) {
  SmallProject f;
  f.dir.Write("project/payload/Caf\xC3\xA9.txt", "e");  // é: 0x82 in page 850, also in 437
  f.dir.Write("project/payload/\xC3\x98re.txt", "o");   // Ø: 0x9D in page 850, ¥ in 437
  f.project.codePage = 1252;
  PackageSummary western = WritePackage(f.project, PackageOptions());
  ASSERT_EQ(western.warnings.size(), 1u);
  EXPECT_THAT(western.warnings[0], HasSubstr("the name \"\xC3\x98re.txt\" is stored in OEM code page 850"));
  EXPECT_THAT(western.warnings[0], HasSubstr("code page 437"));
  fs::remove(f.dir / "project/payload/\xC3\x98re.txt");
  EXPECT_TRUE(WritePackage(f.project, PackageOptions()).warnings.empty());
}

// The package records the code page it was built with; the readers take it
// unless told another (earlier packages record none: 936).
TEST(BuilderTool, ReadersTakeTheRecordedCodePage) {
  SmallProject f;
  f.project.codePage = 1252;
  WritePackage(f.project, PackageOptions());
  fs::path package = f.dir / "project/setup.exe";
  EXPECT_EQ(ShownCodePage(package, 0), 1252);
  EXPECT_EQ(ShownCodePage(package, 1250), 1250);
  f.dir.Write("plain.exe", std::string(4096, 'M'));
  EXPECT_EQ(ShownCodePage(f.dir / "plain.exe", 0), 936);
}

TEST(BuilderTool, NamesAreReadInTheOemPageOfTheCodePage) {
  const std::string cafe = "Caf\x82.txt";  // as a western package stores it (page 850)
  EXPECT_EQ(EntryNameAsUtf8(cafe, 1252), "Caf\xC3\xA9.txt");
  EXPECT_EQ(EntryNameAsUtf8("\xD6\xD0.txt", 936), "\xE4\xB8\xAD.txt");
  EXPECT_EQ(NamesOfAnotherCodePage({"a.txt", "\xD6\xD0.txt"}, 936), "");
  EXPECT_EQ(NamesOfAnotherCodePage({"a.txt", cafe}, 1252), "");
  std::string wrongPage = NamesOfAnotherCodePage({"a.txt", cafe}, 936);  // 0x82 begins a two-byte character
  EXPECT_THAT(wrongPage, HasSubstr("1 entry name does not read in code page 936"));
  EXPECT_THAT(wrongPage, HasSubstr("--codepage 1252"));
}

// What the project file says, what the stub reads (its macros expanded before
// a folder is chosen) and what info says it starts must agree.
TEST(BuilderTool, InfoSaysWhatLaunchProgramStarts) {
  struct Case {
    const char* stored;
    const char* starts;
  } cases[] = {
      {"<INSTALLDIR>\\app.exe", "<INSTALLDIR>\\app.exe"},
      {"app.exe /q", "<INSTALLDIR>\\app.exe /q"},
      {"\"<INSTALLDIR>\\my app.exe\" -x", "\"<INSTALLDIR>\\my app.exe\" -x"},
      {"docs\\guide.txt", "<INSTALLDIR>\\docs\\guide.txt"},
      {"C:\\Tools\\app.exe", "C:\\Tools\\app.exe"},
      {"http://example.org/", "http://example.org/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WhatTheStubRuns(ExpandMacros(Text(c.stored), Text())), c.starts) << c.stored;
}

TEST(BuilderTool, NearestNameAllowsAboutOneSlipInThree) {
  const std::vector<std::string> names = {"files", "output", "ProductName", "OsFlags"};
  struct Case {
    const char* word;
    const char* nearest;
  } cases[] = {{"ouptut", "output"}, {"file", "files"},           {"productname", "ProductName"},
               {"PrdctName", "ProductName"}, {"osflag", "OsFlags"}, {"icon", ""},
               {"out", ""},          {"ProductKey", ""}};
  for (const Case& c : cases) EXPECT_EQ(NearestName(c.word, names), c.nearest) << c.word;
}

// Output written by a progress bar with a clock the test moves.
struct ProgressRun {
  double now = 0;
  std::string text;
  void Run(ProgressBar::Style style, int files, u64 bytesEach, double secondsEach) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
      ProgressBar bar(style, (u64)files * bytesEach, out, [this] { return now; });
      for (int i = 0; i < files; i++) {
        bar.SetLabel("folder/file" + std::to_string(i) + ".txt");
        bar.Advance(bytesEach);
        now += secondsEach;
      }
      bar.Finish();
    }
    std::fclose(out);
    text.assign(buffer, size);
    free(buffer);
  }
  size_t Lines() const { return (size_t)std::count(text.begin(), text.end(), '\n'); }
};

TEST(BuilderTool, ProgressWithoutATerminalIsALineAtEachTenth) {
  ProgressRun quick;
  quick.Run(ProgressBar::Style::Lines, 20000, 100, 0.0001);
  EXPECT_EQ(quick.Lines(), 11u);  // 0%, 10%, ..., 100%
  EXPECT_THAT(quick.text, HasSubstr("packing  50%  1000000 of 2000000 bytes  folder/file9999.txt\n"));
  EXPECT_EQ(quick.text.find('\r'), std::string::npos);

  // Three files of a minute each: a line every few seconds in between.
  ProgressRun slow;
  slow.Run(ProgressBar::Style::Lines, 3, 1000, 60);
  EXPECT_GE(slow.Lines(), 4u);
  EXPECT_LE(slow.Lines(), 4u + 3 * (size_t)(60 / ProgressBar::kLineInterval));
}

TEST(BuilderTool, ProgressOnATerminalRedrawsAFewTimesASecond) {
  ProgressRun run;
  run.Run(ProgressBar::Style::Redrawn, 20000, 100, 0.0001);  // 2 seconds in all
  size_t redraws = (size_t)std::count(run.text.begin(), run.text.end(), '\r');
  EXPECT_LE(redraws, 101u + (size_t)(2 / ProgressBar::kRedrawInterval) + 2);
  EXPECT_EQ(run.Lines(), 0u);
  ProgressRun none;
  none.Run(ProgressBar::Style::None, 10, 100, 1);
  EXPECT_EQ(none.text, "");
}

}  // namespace

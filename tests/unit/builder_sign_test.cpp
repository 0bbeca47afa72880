// The sign setting: a signing tool runs on the finished package before it is
// renamed into place, and the signed package still reads back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive/archive_end.h"
#include "builder/commands/extract_command.h"
#include "builder/package/package_writer.h"
#include "builder/readback/archive_check.h"
#include "builder/readback/package_reader.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Fills the Project by hand instead of loading TOML, so only the sign setting varies between
// tests. signWhere is the location every sign error must start with.
struct SignFixture {
  TempFolder dir;
  Project project;
  SignFixture() {
    // The x86_64 stub when it is built (./run build): a signing tool needs a real PE.
    dir.Write("stub.exe", fs::exists(QX_TEST_STUB) ? ReadWhole(fs::path(QX_TEST_STUB)) : std::string(4096, 'M'));
    dir.Write("payload/a.txt", std::string(5000, 'a'));
    dir.Write("payload/b.txt", "b");
    project.projectFile = dir / "project.toml";
    project.filesDir = dir / "payload";
    project.stub = dir / "stub.exe";
    // A space and shell characters in the name: still one argument.
    project.output = dir / "my setup;$(touch pwned).exe";
    project.signWhere = "project.toml:3:1";
    SetDefaultSettings(project.settings);
  }
  // Makes a throwaway self-signed key and certificate in the fixture folder, with all openssl
  // output discarded; the result is true only on exit status 0.
  bool MakeCertificate() {
    std::string cmd = "cd '" + dir.Path().string() +
                      "' && openssl req -x509 -newkey rsa:2048 -keyout key.pem -out cert.pem -days 2 -nodes "
                      "-subj /CN=Quorvix-Test >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
  }
};

// Both tests that really sign are skipped unless the built stub exists and both tools are on PATH.
bool HaveSigningTools() {
  return fs::exists(QX_TEST_STUB) && std::system("command -v osslsigncode openssl >/dev/null 2>&1") == 0;
}

// The signature must be appended after the archive and end exactly at the end of the file. The
// archive must still walk and check with no faults, and the shell characters in the output name
// must not have run as a command.
TEST(BuilderSign, SignedPackageReadsBackClean) {
  if (!HaveSigningTools()) GTEST_SKIP() << "needs osslsigncode, openssl (scripts/setup.sh) and build/x86_64/setup.exe";
  SignFixture f;
  ASSERT_TRUE(f.MakeCertificate());
  fs::path cert = f.dir / "cert.pem", key = f.dir / "key.pem";
  // {in} and {out} are replaced by the unsigned file and the path the signed copy must be written
  // to.
  f.project.signCommand = "osslsigncode sign -certs " + cert.string() + " -key " + key.string() + " -in {in} -out {out}";
  PackageSummary summary = WritePackage(f.project, PackageOptions());
  EXPECT_EQ(summary.packageSize, fs::file_size(f.project.output));
  EXPECT_FALSE(fs::exists(f.dir / "pwned"));
  PackageLayout layout = ReadPackageSettings(f.project.output);
  ArchiveWalk walk = WalkArchive(f.project.output, layout.archiveStart);
  EXPECT_EQ(walk.fault, "");
  EXPECT_GT(walk.certificateStart, (i64)summary.archiveStart);
  EXPECT_EQ(walk.certificateStart + walk.certificateSize, (i64)fs::file_size(f.project.output));
  EXPECT_EQ(walk.entries.size(), 2u);
  ArchiveCheck check = CheckArchive(f.project.output);
  EXPECT_EQ(check.Faults(), 0u) << check.fault;
}

// The uninstaller in a signed package is signed with the same command.
TEST(BuilderSign, BundledUninstallerIsSignedToo) {
  // Taken from beside the built stub, because the uninstaller must be a real PE for osslsigncode
  // to sign.
  fs::path uninstaller = fs::path(QX_TEST_STUB).parent_path() / "uninstall.exe";
  if (!HaveSigningTools() || !fs::exists(uninstaller)) GTEST_SKIP() << "needs the signing tools and the x86_64 build";
  SignFixture f;
  ASSERT_TRUE(f.MakeCertificate());
  f.dir.Write("uninstall.exe", ReadWhole(uninstaller));
  f.project.uninstaller = true;
  f.project.settings.ProductName = "Signed";
  f.project.signCommand = "osslsigncode sign -certs cert.pem -key key.pem -in {in} -out {out}";
  WritePackage(f.project, PackageOptions());
  ExtractArguments args;
  args.package = f.project.output.string();
  args.output = (f.dir / "out").string();
  // The uninstaller is extracted from the package to show that the copy inside carries a
  // certificate table.
  ASSERT_EQ(RunExtract(args), 0);
  FileHandle packed = FileOpenRead((f.dir / "out/uninstall.exe").string().c_str());
  ASSERT_NE(packed, nullptr);
  i64 offset, size;
  EXPECT_TRUE(FindCertificateTable(packed, offset, size));
  FileClose(packed);
  EXPECT_FALSE(FindCertificateTable(FileOpenRead(uninstaller.string().c_str()), offset, size))
      << "the build tree's uninstaller itself is left as it is";
  // No temporary file from signing is left behind in the folder.
  for (const auto& entry : fs::directory_iterator(f.dir.Path()))
    EXPECT_THAT(entry.path().string(), ::testing::Not(HasSubstr(".partial")));
}

// A command that cannot run, fails, or does not sign fails the build and
// leaves neither a package nor a temporary file.
TEST(BuilderSign, FailingCommandFailsTheBuild) {
  // The four cases cover a non-zero exit, a missing program, a tool that writes no output and one
  // that writes an unsigned copy.
  struct Case {
    const char* command;
    const char* error;
  } cases[] = {
      {"false {in}", "failed with exit code 1"},
      {"quorvix-no-such-signing-tool {in} {out}", "cannot run"},
      {"sh -c \"exit 0\" {in} {out}", "wrote no signed copy"},
      {"cp {in} {out}", "without a signature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SignFixture f;
    f.project.signCommand = c.command;
    try {
      WritePackage(f.project, PackageOptions());
      ADD_FAILURE() << "the build succeeded";
    } catch (const BuildFailure& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
      EXPECT_THAT(e.what(), HasSubstr("project.toml:3:1: sign:"));
    }
    // A failed signing must leave neither the output package nor a partial file.
    EXPECT_FALSE(fs::exists(f.project.output));
    for (const auto& entry : fs::directory_iterator(f.dir.Path()))
      EXPECT_THAT(entry.path().string(), ::testing::Not(HasSubstr(".partial")));
  }
}

}  // namespace

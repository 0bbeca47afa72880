/*
 * Signs a finished package, or a copy of uninstall.exe, by running the project's sign command,
 * then checks the result. RunSignCommand fills {in} and {out} into the command and runs it from
 * the project's folder; when {out} is used it moves the written copy over the original, and
 * SignedCopy removes a leftover copy on every exit. SignUninstallerCopy then looks for a
 * certificate table in the copy. SignPackage instead walks the signed package's archive again, to
 * show that it still reads and carries a signature.
 */
#include "builder/package/sign_package.h"

#include <fmt/format.h>

#include "archive/archive_end.h"
#include "builder/readback/package_reader.h"
#include "builder/util/failure.h"
#include "builder/util/run_command.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

const char kHint[] = "check the sign command in the project file; it must write a signed copy of {in} to {out}, "
                     "or sign {in} in place";

// Removes the signed copy when signing fails half-way.
struct SignedCopy {
  fs::path path;
  // This also runs when Fail unwinds, so a half-written copy never stays beside the package. After
  // a successful rename the file is already gone, and the ignored error keeps this quiet.
  ~SignedCopy() {
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
  }
};

// Runs the sign command on the file; the signed file takes its place.
void RunSignCommand(const Project& project, const fs::path& file) {
  std::vector<std::string> args = SplitCommandText(project.signCommand);
  // The command runs in the project's folder, so that its key and password
  // files are named as every other path of the project file is; the package's
  // names are made absolute to stay right from there.
  std::error_code ec;
  fs::path projectFolder = fs::absolute(project.projectFile, ec).parent_path();
  fs::path target = fs::absolute(file, ec);
  if (args.empty()) Fail(project.signWhere, "sign", "the command is empty", kHint);
  // A command without {out} must change {in} itself; then no copy is looked for or moved.
  bool inPlace = project.signCommand.find("{out}") == std::string::npos;
  SignedCopy copy;
  copy.path = target;
  copy.path += ".signed";
  // Clears a copy left by an earlier run, so that the check below can only find one this command
  // wrote.
  fs::remove(copy.path, ec);

  args = FillPlaceholders(args, {{"{in}", target.string()}, {"{out}", copy.path.string()}});
  // Flushes the builder's own pending output so that it appears before anything the tool prints.
  std::fflush(stdout);
  CommandResult result = RunProgram(args, projectFolder.string());
  if (!result.started)
    Fail(project.signWhere, "sign", fmt::format("cannot run \"{}\": {}", args[0], result.error),
         "is the signing tool installed and on PATH?");
  if (result.exitCode != 0)
    Fail(project.signWhere, "sign", fmt::format("\"{}\" failed with exit code {}", args[0], result.exitCode), kHint);
  if (!inPlace) {
    if (!fs::is_regular_file(copy.path))
      Fail(project.signWhere, "sign", fmt::format("\"{}\" wrote no signed copy", args[0]), kHint);
    fs::rename(copy.path, file, ec);
    if (ec) Fail(file.string(), "sign", "cannot replace the file by its signed copy: " + ec.message(), "");
  }
}

bool HasSignature(const fs::path& file) {
  FileHandle handle = FileOpenRead(file.string().c_str());
  if (!handle) return false;
  i64 offset, size;
  bool found = FindCertificateTable(handle, offset, size);
  FileClose(handle);
  return found;
}

}  // namespace

void SignUninstallerCopy(const Project& project, const fs::path& uninstaller, const fs::path& copy) {
  std::error_code ec;
  fs::copy_file(uninstaller, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) Fail(copy.string(), "sign", "cannot copy uninstall.exe to sign it: " + ec.message(), "check the folder is writable");
  RunSignCommand(project, copy);
  if (!HasSignature(copy))
    Fail(project.signWhere, "sign", "the command left uninstall.exe without a signature", kHint);
}

void SignPackage(const Project& project, const fs::path& package) {
  RunSignCommand(project, package);
  PackageLayout layout = ReadPackageSettings(package);
  // Reading the layout and walking the archive again shows that the tool left the archive
  // reachable. A negative certificateStart means the walk found no signature after it.
  ArchiveWalk walk = WalkArchive(package, layout.archiveStart);
  if (!walk.fault.empty())
    Fail(project.signWhere, "sign", "the signed package does not read back: " + walk.fault,
         "sign with a tool that appends the signature to the file (osslsigncode, signtool)");
  if (walk.certificateStart < 0)
    Fail(project.signWhere, "sign", "the command left the package without a signature", kHint);
}

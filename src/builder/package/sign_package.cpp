#include "builder/package/sign_package.h"

#include <fmt/format.h>

#include "builder/readback/package_reader.h"
#include "builder/util/failure.h"
#include "builder/util/run_command.h"

namespace fs = std::filesystem;

namespace {

const char kHint[] = "check the sign command in the project file; it must write a signed copy of {in} to {out}, "
                     "or sign {in} in place";

// Removes the signed copy when signing fails half-way.
struct SignedCopy {
  fs::path path;
  ~SignedCopy() {
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
  }
};

}  // namespace

void SignPackage(const Project& project, const fs::path& package) {
  std::vector<std::string> args = SplitCommandText(project.signCommand);
  // The command runs in the project's folder, so that its key and password
  // files are named as every other path of the project file is; the package's
  // names are made absolute to stay right from there.
  std::error_code ec;
  fs::path projectFolder = fs::absolute(project.projectFile, ec).parent_path();
  fs::path target = fs::absolute(package, ec);
  if (args.empty()) Fail(project.signWhere, "sign", "the command is empty", kHint);
  bool inPlace = project.signCommand.find("{out}") == std::string::npos;
  SignedCopy copy;
  copy.path = target;
  copy.path += ".signed";
  fs::remove(copy.path, ec);

  args = FillPlaceholders(args, {{"{in}", target.string()}, {"{out}", copy.path.string()}});
  std::fflush(stdout);
  CommandResult result = RunProgram(args, projectFolder.string());
  if (!result.started)
    Fail(project.signWhere, "sign", fmt::format("cannot run \"{}\": {}", args[0], result.error),
         "is the signing tool installed and on PATH?");
  if (result.exitCode != 0)
    Fail(project.signWhere, "sign", fmt::format("\"{}\" failed with exit code {}", args[0], result.exitCode), kHint);
  if (!inPlace) {
    if (!fs::is_regular_file(copy.path))
      Fail(project.signWhere, "sign", fmt::format("\"{}\" wrote no signed package", args[0]), kHint);
    fs::rename(copy.path, package, ec);
    if (ec) Fail(package.string(), "sign", "cannot replace the package by its signed copy: " + ec.message(), "");
  }

  PackageLayout layout = ReadPackageSettings(package);
  ArchiveWalk walk = WalkArchive(package, layout.archiveStart);
  if (!walk.fault.empty())
    Fail(project.signWhere, "sign", "the signed package does not read back: " + walk.fault,
         "sign with a tool that appends the signature to the file (osslsigncode, signtool)");
  if (walk.certificateStart < 0)
    Fail(project.signWhere, "sign", fmt::format("\"{}\" left the package without a signature", args[0]), kHint);
}

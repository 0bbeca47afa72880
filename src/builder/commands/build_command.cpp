/*
 * Builds a package from a project file and reports the result. The project is loaded first and its
 * warnings are printed. Command-line options then override its keys, and its notes are printed
 * after them. The layout fields are checked, and the password is resolved and handed to
 * WritePackage. The password is wiped once WritePackage returns, and the summary goes to stdout
 * unless the run is quiet. Any failure prints one line on stderr and makes the exit status 1.
 */
#include <cstdio>

#include <fmt/format.h>

#include "builder/archive/method_setting.h"
#include "builder/commands/commands.h"
#include "builder/package/package_writer.h"
#include "builder/project/password_source.h"
#include "builder/util/password_input.h"
#include "builder/package/volume_split.h"
#include "builder/util/failure.h"

namespace fs = std::filesystem;

namespace {

// Command-line options win over the project file.
void ApplyArguments(const BuildArguments& args, Project& project) {
  if (!args.output.empty()) project.output = fs::u8path(args.output);
  if (!args.stub.empty()) project.stub = fs::u8path(args.stub);
  if (!args.layout.empty() && !ParseLayout(args.layout, project.layout))
    Fail("--layout", "", fmt::format("unknown layout \"{}\"", args.layout), "use 2.6, 2.50 or none");
  // std::stoi throws on text that is not a number, and RunBuild's std::exception handler reports
  // it. For example, "--method x" exits with status 1.
  if (args.method) project.method = *args.method == "auto" ? kMethodAuto : std::stoi(*args.method);
  if (args.level) project.level = *args.level;
  // This flag only switches solid packing on. When --solid is absent, the project's own setting
  // stands.
  if (args.solid) project.solid = true;
  if (!args.volumeSize.empty() && !ParseVolumeSize(args.volumeSize, project.volumeSize))
    Fail("--volume-size", "", fmt::format("\"{}\" is not a size", args.volumeSize),
         "give bytes, or a number with K, M or G: 1.44M, 650M, 4G");
}

}  // namespace

int RunBuild(const BuildArguments& args) {
  try {
    Project project = LoadProject(fs::u8path(args.project));
    for (const std::string& warning : project.warnings) fmt::print(stderr, "quorvix: warning: {}\n", warning);
    ApplyArguments(args, project);
    for (const std::string& note : project.notes) fmt::print(stderr, "quorvix: note: {}\n", note);
    CheckLayoutFields(project);
    PackageOptions options;
    options.narrowHeaders = args.narrowHeaders;
    options.showProgress = !args.quiet;
    options.password = ResolvePassword(project);
    PackageSummary s = WritePackage(project, options);
    // The password is cleared here, before the summary is printed, so it is not held for the rest
    // of the run.
    WipeString(options.password);
    for (const std::string& warning : s.warnings) fmt::print(stderr, "quorvix: warning: {}\n", warning);
    if (!args.quiet)
      fmt::print("{}: {} files and {} folders, {} bytes of payload; package {} bytes "
                 "(stub {}, data block {}, pictures {}, archive at {})\n",
                 s.output.string(), s.files, s.folders, s.payloadBytes, s.packageSize, s.stubSize,
                 s.blockLength, s.pictureBytes, s.archiveStart);
    // This follows the project's password source, not the command line: every entry is encrypted
    // whenever the project names a password.
    if (!args.quiet && project.password.kind != PasswordSource::None)
      fmt::print("every file is encrypted with the project's password\n");
    // A single volume is the package itself, so the volume list is printed only when the split
    // made two or more.
    if (!args.quiet && s.volumes.size() > 1) {
      fmt::print("{} volumes; ship them together, in one folder:\n", s.volumes.size());
      for (const fs::path& v : s.volumes) fmt::print("  {}\n", v.string());
    }
    return 0;
  } catch (const BuildFailure& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  }
}

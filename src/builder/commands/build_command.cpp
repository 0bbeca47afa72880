#include <cstdio>

#include <fmt/format.h>

#include "builder/commands/commands.h"
#include "builder/package/package_writer.h"
#include "builder/util/failure.h"

namespace fs = std::filesystem;

namespace {

// Command-line options win over the project file.
void ApplyArguments(const BuildArguments& args, Project& project) {
  if (!args.output.empty()) project.output = fs::u8path(args.output);
  if (!args.stub.empty()) project.stub = fs::u8path(args.stub);
  if (!args.layout.empty() && !ParseLayout(args.layout, project.layout))
    Fail("--layout", "", fmt::format("unknown layout \"{}\"", args.layout), "use 2.6, 2.50 or none");
  if (args.method) project.method = *args.method;
  if (args.level) project.level = *args.level;
  if (args.solid) project.solid = true;
}

}  // namespace

int RunBuild(const BuildArguments& args) {
  try {
    Project project = LoadProject(fs::u8path(args.project));
    ApplyArguments(args, project);
    for (const std::string& note : project.notes) fmt::print(stderr, "quorvix: note: {}\n", note);
    CheckLayoutFields(project);
    PackageOptions options;
    options.narrowHeaders = args.narrowHeaders;
    options.showProgress = !args.quiet;
    PackageSummary s = WritePackage(project, options);
    if (!args.quiet)
      fmt::print("{}: {} files and {} folders, {} bytes of payload; package {} bytes "
                 "(stub {}, data block {}, pictures {}, archive at {})\n",
                 s.output.string(), s.files, s.folders, s.payloadBytes, s.packageSize, s.stubSize,
                 s.blockLength, s.pictureBytes, s.archiveStart);
    return 0;
  } catch (const BuildFailure& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  }
}

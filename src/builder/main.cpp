// quorvix: builds installer packages and looks inside them.
#include <CLI/CLI.hpp>

#include "builder/commands/commands.h"
#include "builder/commands/extract_command.h"
#include "builder/commands/version_report.h"
#include "builder/readback/package_reader.h"

int main(int argc, char** argv) {
  CLI::App app{"quorvix: builds setup packages from a project file, and shows what a package holds"};
  app.set_version_flag("--version", VersionReport, "print the version of the builder and of the stubs it builds on");
  // Exactly one subcommand is required; none or two end in a parse error, which the handler below
  // turns into exit code 2.
  app.require_subcommand(1);

  // Every build option lands in build, which RunBuild receives whole only when the build
  // subcommand was chosen.
  BuildArguments build;
  std::string layout;
  CLI::App* buildCmd = app.add_subcommand("build", "make a package from a project file");
  buildCmd->add_option("project", build.project, "the project file (TOML)")->required();
  buildCmd->add_option("-o,--output", build.output, "the package to write");
  buildCmd->add_option("--stub", build.stub,
                      "the setup.exe stub to build on (uninstall.exe is taken from beside it); default: "
                      "$QUORVIX_STUB_DIR, else the stubs installed with the builder");
  buildCmd->add_option("--layout", build.layout, "data block layout")
      ->check(CLI::IsMember({"2.6", "2.50", "none"}));
  buildCmd->add_option("--method", build.method, "auto (default), 0 stored, 1 LZ77, 2 LZ77 and the block modes")
      ->check(CLI::IsMember({"auto", "0", "1", "2"}));
  buildCmd->add_option("--level", build.level, "compression level")->check(CLI::Range(1, 9));
  buildCmd->add_flag("--solid", build.solid, "compress each file with the previous ones as history");
  buildCmd->add_option("--volume-size", build.volumeSize,
                       "split the package into files of at most this size: bytes, or \"1.44M\", \"650M\", \"4G\"");
  buildCmd->add_flag("--narrow-headers", build.narrowHeaders, "write 32-bit file headers (for tests)");
  buildCmd->add_flag("-q,--quiet", build.quiet, "print nothing but errors");

  // info, list and test share package and codePage through addPackage; only one subcommand is
  // parsed, so one variable serves them all.
  std::string package;
  int codePage = 0;  // the package's own
  auto addPackage = [&](CLI::App* cmd) {
    cmd->add_option("package", package, "the package")->required()->check(CLI::ExistingFile);
    cmd->add_option("--codepage", codePage, "the package's code page (default: the one it records, else 936): texts are shown in it, names in its OEM "
                    "page (850 for 1252)");
  };
  CLI::App* infoCmd = app.add_subcommand("info", "print the settings of a package as the stub reads them");
  addPackage(infoCmd);
  CLI::App* listCmd = app.add_subcommand("list", "list the entries of a package");
  addPackage(listCmd);
  CLI::App* testCmd = app.add_subcommand("test", "decode every entry and check its CRC");
  addPackage(testCmd);
  std::string passwordFile;
  const char* passwordHelp = "file whose first line is the password of an encrypted package";
  // The same passwordFile serves test and list; for list it is only needed to name the modes of
  // encrypted method-2 files.
  testCmd->add_option("--password-file", passwordFile, passwordHelp)->check(CLI::ExistingFile);
  listCmd->add_option("--password-file", passwordFile,
                      "names and sizes are not encrypted; the password lets it name the modes of encrypted method-2 files")
      ->check(CLI::ExistingFile);

  ExtractArguments extract;
  // extract's options are registered by AddExtractCommand and stored in extract.
  CLI::App* extractCmd = AddExtractCommand(app, extract);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, version or error text and returns a code; 0 (after --help or
    // --version) stays 0, and any other parse failure becomes 2.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  // Each subcommand converts to true when it was parsed; since exactly one is required, at most
  // one branch runs, and the final return 2 is reached only if none did.
  if (*buildCmd) return RunBuild(build);
  // A code page of 0 is resolved by ShownCodePage from the package (the one it records, else 936);
  // u8path reads the argument as UTF-8.
  if (*infoCmd || *listCmd || *testCmd) codePage = ShownCodePage(std::filesystem::u8path(package), codePage);
  if (*infoCmd) return RunInfo(package, codePage);
  if (*listCmd) return RunList(package, codePage, passwordFile);
  if (*testCmd) return RunTest(package, codePage, passwordFile);
  if (*extractCmd) return RunExtract(extract);
  return 2;
}

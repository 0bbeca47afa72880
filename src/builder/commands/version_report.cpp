/*
 * Builds the text for the version option: the builder's own version, then the default stub and the
 * uninstaller found beside it, each with its PE file version and byte size. If locating them
 * throws a BuildFailure, its message ends the report in place of the remaining lines.
 */
#include "builder/commands/version_report.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "builder/package/stub_location.h"
#include "builder/package/uninstaller_entry.h"
#include "builder/util/failure.h"
#include "builder/util/pe_version.h"
#include "builder/version.h"

namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& program) {
  std::ifstream in(program, std::ios::binary);
  // A file that cannot be opened is reported as missing instead of raising an error.
  if (!in) return fmt::format("{}: missing", program.string());
  std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty result from PeFileVersion is shown as "no version resource".
  std::string version = PeFileVersion(bytes);
  return fmt::format("{}: {}, {} bytes", program.string(),
                     version.empty() ? "no version resource" : "version " + version, bytes.size());
}

}  // namespace

std::string VersionReport() {
  std::string report = fmt::format("quorvix {}\n", builder::kVersion);
  try {
    fs::path stub = DefaultStub();
    report += fmt::format("stub        {}\n", Describe(stub));
    report += fmt::format("uninstaller {}", Describe(UninstallerBesideStub(stub)));
  } catch (const BuildFailure& e) {
    // The message follows whatever lines were already added, so the stub line can come before an
    // uninstaller failure.
    report += e.what();
  }
  return report;
}

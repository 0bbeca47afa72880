// quorvix test: every entry decoded with the stub's decoder, sizes and CRCs checked.
#include <fmt/format.h>

#include "builder/commands/commands.h"
#include "builder/readback/archive_check.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"

int RunTest(const std::string& packageName, int codePage) {
  try {
    ArchiveCheck check = CheckArchive(std::filesystem::u8path(packageName));
    for (const EntryCheck& e : check.entries) {
      std::string name = ConvertToUtf8(e.name, codePage);
      if (e.problem.empty())
        fmt::print("ok     {}\n", name);
      else
        fmt::print("FAULT  {}: {}\n", name, e.problem);
    }
    if (!check.fault.empty()) fmt::print("FAULT  {}\n", check.fault);
    size_t ok = 0;
    for (const EntryCheck& e : check.entries) ok += e.problem.empty() ? 1 : 0;
    size_t faults = check.Faults();
    fmt::print("{} files ok, {} faults\n", ok, faults);
    return faults ? 1 : 0;
  } catch (const BuildFailure& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  }
}

// quorvix test: every entry decoded with the stub's decoder, sizes and CRCs checked.
#include <fmt/format.h>

#include "builder/commands/commands.h"
#include "builder/readback/archive_check.h"
#include "builder/util/entry_name_pages.h"
#include "builder/util/failure.h"
#include "builder/util/password_input.h"

// Returns 1 when check.Faults() is nonzero or a BuildFailure is thrown, and 0 otherwise; a wrong
// password only adds a note and leaves the exit code to the fault count.
int RunTest(const std::string& packageName, int codePage, const std::string& passwordFile) {
  try {
    std::string password;
    if (!passwordFile.empty())
      password = PasswordForPackage(ReadPasswordFile(passwordFile), codePage, passwordFile);
    ArchiveCheck check = CheckArchive(std::filesystem::u8path(packageName), password);
    // The password is wiped as soon as the check no longer needs it, before any output is printed.
    WipeString(password);
    std::vector<std::string> names;
    for (const EntryCheck& e : check.entries) names.push_back(e.name);
    // The raw names are gathered before any conversion, so the code-page warning judges the bytes
    // as stored.
    std::string otherPage = NamesOfAnotherCodePage(names, codePage);
    if (!otherPage.empty()) fmt::print(stderr, "quorvix: warning: {}\n", otherPage);
    for (const EntryCheck& e : check.entries) {
      std::string name = EntryNameAsUtf8(e.name, codePage);
      if (e.problem.empty())
        fmt::print("ok     {}\n", name);
      else
        fmt::print("FAULT  {}: {}\n", name, e.problem);
    }
    // An archive-wide fault is printed after the per-entry lines and is not tied to any entry
    // name.
    if (!check.fault.empty()) fmt::print("FAULT  {}\n", check.fault);
    size_t ok = 0;
    // An entry counts as ok only when its problem text is empty.
    for (const EntryCheck& e : check.entries) ok += e.problem.empty() ? 1 : 0;
    size_t faults = check.Faults();
    fmt::print("{} files ok, {} faults\n", ok, faults);
    if (check.WrongPassword())
      fmt::print("the password is wrong: every encrypted file fails its check (the package need not be damaged)\n");
    return faults ? 1 : 0;
  } catch (const BuildFailure& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  }
}

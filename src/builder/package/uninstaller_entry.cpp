/*
 * Puts uninstall.exe into a package's payload and registers it, and afterwards describes whether a
 * package does. AddUninstaller checks the file, the payload and the settings before it changes
 * anything. It then appends the entry with the file's time, attributes and size, sets
 * UninstallCommand, and adds a quiet-uninstall value to ReservedText1.
 */
#include "builder/package/uninstaller_entry.h"

#include <fmt/format.h>
#include <strings.h>

#include "builder/archive/file_meta.h"
#include "builder/util/failure.h"
#include "postinstall/uninstall_registration.h"

namespace fs = std::filesystem;

const char kUninstallerName[] = "uninstall.exe";

namespace {

// Names compare without regard to case, as Windows file names do, so Uninstall.EXE in the payload
// counts as a clash.
bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

fs::path UninstallerBesideStub(const fs::path& stub) { return stub.parent_path() / kUninstallerName; }

void AddUninstaller(std::vector<PayloadEntry>& entries, const fs::path& uninstaller, const fs::path& projectFile,
                    TSetupRec& settings) {
  const std::string where = projectFile.string();
  if (!fs::is_regular_file(uninstaller))
    Fail(uninstaller.string(), "uninstaller", "uninstall.exe is missing",
         "build it with ./run build; it lies beside the stub setup.exe");
  for (const PayloadEntry& e : entries)
    if (SameName(e.info.name, kUninstallerName))
      Fail(where, "uninstaller", "the payload folder already holds uninstall.exe",
           "remove it from the payload folder, or leave uninstaller out");
  // An UninstallCommand already equal to uninstall.exe is accepted, since it is the value this
  // function sets anyway.
  if (!settings.UninstallCommand.Empty() && !(settings.UninstallCommand == kUninstallerName))
    Fail(where, "uninstaller", "UninstallCommand is set too",
         "leave UninstallCommand out: uninstaller = true sets it to uninstall.exe");
  if (settings.ProductName.Empty())
    Fail(where, "uninstaller", "ProductName is empty",
         "set ProductName: it names the installed-programs entry the uninstaller removes");
  PayloadEntry entry;
  entry.info.name = kUninstallerName;
  entry.displayName = kUninstallerName;
  entry.source = uninstaller;
  FileMeta meta = ReadFileMeta(uninstaller);
  entry.info.dosTime = meta.dosTime;
  entry.info.attributes = meta.attributes;
  entry.size = fs::file_size(uninstaller);
  entries.push_back(std::move(entry));
  settings.UninstallCommand = kUninstallerName;
  // Deployment tools remove the product without questions through this value.
  if (!settings.ReservedText1.Empty()) settings.ReservedText1 += "\r\n";
  settings.ReservedText1 += InstalledListText("QuietUninstallString", Text(kUninstallerName) + " /AUTO");
}

std::string DescribeUninstaller(const std::vector<std::string>& entryNames, const TSetupRec& settings) {
  bool carried = false;
  for (const std::string& name : entryNames) carried = carried || SameName(name, kUninstallerName);
  std::string command(settings.UninstallCommand.c_str(), (size_t)settings.UninstallCommand.Length());
  // For example, entries {"app.exe", "UNINSTALL.EXE"} with UninstallCommand "uninstall.exe" give
  // this line, and with "other.exe" the next. Without the entry and with an empty command, the
  // result is "none".
  if (carried && SameName(command, kUninstallerName)) return "uninstall.exe in the payload, registered as UninstallCommand";
  if (carried) return "uninstall.exe in the payload, not registered (UninstallCommand is \"" + command + "\")";
  return command.empty() ? "none" : "not in the payload (UninstallCommand \"" + command + "\")";
}

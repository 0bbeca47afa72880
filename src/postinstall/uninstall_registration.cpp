/*
 * Registers the product in HKEY_LOCAL_MACHINE under kUninstallBranch, where the system's list of
 * installed programs reads it. RegisterUninstall opens the key that UninstallKeyName gives and
 * writes DisplayName and UninstallString. WriteListDetails then adds the optional values. The
 * uninstall command is made absolute against the destination folder, and the registry entries'
 * keys are stored in the same key. EarlierInstallFolder reads back the InstallLocation of an
 * earlier registration under the ProductId.
 */
#include "postinstall/uninstall_registration.h"

#include <string.h>

#include "common/path_text.h"
#include "common/text_list.h"
#include "common/written_keys.h"
#include "postinstall/post_install_host.h"
#include "postinstall/registry_entries.h"
#include "postinstall/run_after.h"
#include "postinstall/uninstall_log.h"
#include "startup/command_text.h"
#include "startup/folder_map.h"
#include "startup/macros.h"
#include "startup/settings.h"

const char kUninstallBranch[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

namespace {

bool HasDriveOrServer(const Text& path) {
  if (path.Length() < 2) return false;
  // Unlike IsAbsoluteOrUrl, addresses do not count here.
  return path[1] == ':' || (path[0] == '\\' && path[1] == '\\');
}

// The values Windows' list of installed programs reads beyond the name and
// the command. Each is optional: a failure leaves it out.
void WriteListDetails(PostInstallHost& host, const TSetupRec& settings, const Text& command,
                      const Text& destination, u64 installedBytes) {
  // The icon comes from the uninstall command's program.
  host.WriteString("DisplayIcon", CommandProgram(command));
  host.WriteString("InstallLocation", NormalizeFolder(destination));
  static const char* const kTextValues[] = {"DisplayVersion", "Publisher", "URLInfoAbout"};
  for (const char* name : kTextValues) {
    // Values come from "name=value" lines of ReservedText1; missing or empty ones are not written.
    Text value = InstalledListValue(settings.ReservedText1, name);
    if (!value.Empty()) host.WritePackageText(name, value);
  }
  Text quiet = InstalledListValue(settings.ReservedText1, "QuietUninstallString");
  // Made absolute the same way as the main uninstall command.
  if (!quiet.Empty()) host.WriteString("QuietUninstallString", AbsoluteUninstallCommand(quiet, destination));
  // In kilobytes, rounded up.
  if (installedBytes > 0) host.WriteNumber("EstimatedSize", (u32)((installedBytes + 1023) / 1024));
  host.WriteNumber("NoModify", 1);
  host.WriteNumber("NoRepair", 1);
}

}  // namespace

bool IsUsableUninstallKeyName(const Text& productName) {
  // Refuses empty names, a "\" at either end, and "\\" anywhere, so each part of a nested name
  // such as "Vendor\Tool" is non-empty.
  if (productName.Empty() || productName[0] == '\\' || productName.Last() == '\\') return false;
  return productName.Find("\\\\") < 0;
}

Text AbsoluteUninstallCommand(const Text& command, const Text& destination) {
  Text program = CommandProgram(command);
  // A program with a drive or server is returned unchanged, parameters included.
  if (HasDriveOrServer(program)) return command;
  return CommandLine(ProgramInFolder(program, destination), CommandParameters(command));
}

Text InstalledListValue(const Text& reservedText, const char* name) {
  TextList lines;
  lines.SetLines(reservedText.c_str(), reservedText.Length());
  const i32 n = (i32)strlen(name);
  for (i32 i = 0; i < lines.Count(); i++)
    if (strncmp(lines[i].c_str(), name, (size_t)n) == 0 && lines[i].c_str()[n] == '=') return lines[i].From(n + 1);
  return Text();
}

// Builds the line format that InstalledListValue reads.
Text InstalledListText(const Text& name, const Text& value) { return name + "=" + value; }

Text UninstallKeyName(const TSetupRec& settings) {
  // ProductId wins over ProductName when both are set.
  return settings.ProductId.Empty() ? settings.ProductName : settings.ProductId;
}

Text EarlierInstallFolder(const TSetupRec& settings) {
  // Looks only under the ProductId, and only when an uninstall command exists, since only then
  // does RegisterUninstall write such a key.
  if (settings.ProductId.Empty() || settings.UninstallCommand.Empty() || !IsUsableUninstallKeyName(settings.ProductId))
    return Text();
  Text key(kUninstallBranch);
  key += "\\";
  key += settings.ProductId;
  Text folder;
  // A failed read clears the folder, giving an empty result.
  if (!SystemLookups.ReadRegistryString(RootLocalMachine, key.c_str(), "InstallLocation", RegistryRead, folder))
    folder.Clear();
  return folder;
}

bool RegisterUninstall(PostInstallHost& host, const TSetupRec& settings, const Text& destination,
                       u64 installedBytes) {
  Text keyName = UninstallKeyName(settings);
  // With no uninstall command or an unusable name there is nothing to register, and that counts as
  // success.
  if (settings.UninstallCommand.Empty() || !IsUsableUninstallKeyName(keyName)) return true;
  Text key(kUninstallBranch);
  key += "\\";
  key += keyName;
  if (!host.OpenKey(RootLocalMachine, key)) return false;
  Text command = AbsoluteUninstallCommand(settings.UninstallCommand, destination);
  // If DisplayName fails, UninstallString is not attempted.
  bool written = host.WritePackageText("DisplayName", settings.ProductName) &&
                 host.WriteString("UninstallString", command);
  // The uninstall log learns the key name only once the key's main values are in place.
  if (written && UninstallLogEnabled && UninstallLog)
    UninstallLog->WriteString("Uninstall", "Key", keyName);
  if (written) WriteListDetails(host, settings, command, destination, installedBytes);
  Text keys = WrittenRegistryKeys(settings.RegistryEntries);
  if (written && !keys.Empty()) host.WriteString(kWrittenKeysValue, keys);
  // Every path past the successful OpenKey closes the key here.
  host.CloseKey();
  return written;
}

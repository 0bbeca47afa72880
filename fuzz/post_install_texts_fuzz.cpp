// The post-install texts of a package: the input is split at its first two
// zero bytes into GroupName, RegistryEntries and an uninstall log's contents,
// and each goes through the parsing the stub and the uninstall program do.
#include <stdlib.h>
#include <string.h>

#include "common/text_list.h"
#include "platform/system_lookups.h"
#include "postinstall/post_install_host.h"
#include "postinstall/program_group.h"
#include "postinstall/registry_entries.h"
#include "postinstall/uninstall_log.h"
#include "postinstall/uninstall_registration.h"

namespace {

bool EchoRegistry(RegistryRoot, const char*, const char* name, RegistryAccess, Text& value) {
  value = name;
  return true;
}
Text Folder() { return "C:\\WINDOWS"; }
void Environment(TextList& entries) {
  entries.Clear();
  entries.Add("TEMP=C:\\TEMP");
}

// Accepts every key and value: the registry step then walks every line to its end.
class AcceptingHost : public PostInstallHost {
 public:
  Text ProgramsFolder() override { return "C:\\Programs"; }
  void ShowStatus(u32, const Text&) override {}
  bool CreateShellLink(const TShellLink&) override { return true; }
  void OpenFolder(const Text&) override {}
  bool OpenKey(RegistryRoot, const Text&) override { return true; }
  bool WriteString(const char*, const Text&) override { return true; }
  bool WriteNumber(const char*, u32) override { return true; }
  void CloseKey() override {}
};

// The next piece of the input up to a zero byte (or its end).
Text NextPiece(const u8*& data, size_t& size) {
  const u8* zero = (const u8*)memchr(data, 0, size);
  size_t length = zero ? (size_t)(zero - data) : size;
  Text piece((const char*)data, (i32)length);
  size_t used = zero ? length + 1 : length;
  data += used;
  size -= used;
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  SystemLookups = {EchoRegistry, Folder, Folder, Folder, Environment};
  Text groupName = NextPiece(data, size);
  Text registryEntries = NextPiece(data, size);
  Text logContents = NextPiece(data, size);

  GroupFolderName(groupName);
  IsSafeGroupName(groupName);
  for (i32 bar = groupName.Find('|'); bar >= 0; bar = groupName.Find('|', bar + 1)) {
    i32 next = groupName.Find('|', bar + 1);
    Text definition = groupName.Mid(bar + 1, (next < 0 ? groupName.Length() : next) - bar - 1);
    TShellLink link;
    ShortcutFromDefinition(definition, "C:\\Programs\\G\\", "C:\\T\\", link);
    ShortcutWorkingFolder(link.Target);
  }
  IsUsableUninstallKeyName(groupName);
  AbsoluteUninstallCommand(groupName, "C:\\T");
  InstalledListValue(groupName, "DisplayVersion");

  AcceptingHost host;
  ApplyRegistryEntries(host, registryEntries, "C:\\T");

  TUninstallLog log("unused");
  log.ReadContents(logContents);
  TUninstallLog again("unused");
  again.ReadContents(log.Contents());
  // What the writer writes, the reader reads back unchanged.
  if (again.Count() != log.Count() || again.Contents() != log.Contents()) abort();
  return 0;
}

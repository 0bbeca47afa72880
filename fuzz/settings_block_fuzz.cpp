// Reads the input as a package file's data block, then expands its texts the
// way the stub does when it uses them.
#include "memory_file.h"
#include "platform/file_io.h"
#include "platform/system_lookups.h"
#include "startup/environment.h"
#include "startup/folder_map.h"
#include "startup/macros.h"
#include "startup/settings.h"

namespace {

// Every registry lookup answers with the value name, so that values holding
// macros (even themselves) are expanded again.
bool EchoRegistry(RegistryRoot, const char*, const char* name, RegistryAccess, Text& value) {
  value = name;
  return true;
}
Text Folder() { return "C:\\WINDOWS"; }
void Environment(TextList& entries) {
  entries.Clear();
  entries.Add("=C:=C:\\");
  entries.Add("TEMP=C:\\TEMP");
  entries.Add("SELF=%SELF%%TEMP%");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  SystemLookups = {EchoRegistry, Folder, Folder, Folder, Environment};
  LoadEnvironmentList();

  FileHandle file = FileOpenRead(MemoryFile(data, size));
  if (!file) return 0;
  ReadDataBlock(file);
  FileClose(file);

  const Text* texts[] = {&Settings.AgreementText, &Settings.GroupName, &Settings.ProductName,
                         &Settings.RegistryEntries, &Settings.PostInstallCommand,
                         &Settings.TempRunCommand};
  // The default folder stands for the one the user chose.
  for (const Text* t : texts) ExpandMacros(*t, Settings.DefaultDir);
  for (i32 i = 0; i < FolderMap.Count() && i < 4; i++) ResolveFolder(FolderMap[i], Settings.DefaultDir);
  return 0;
}

// Reads the input as a package file's data block, then expands its texts the
// way the stub does when it uses them.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "archive/archive_file.h"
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

char inputPath[64];

void RemoveInput() { unlink(inputPath); }

const char* InputPath() {
  if (!inputPath[0]) {
    snprintf(inputPath, sizeof inputPath, "/dev/shm/qx_settings_fuzz_%d", (int)getpid());
    atexit(RemoveInput);
  }
  return inputPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  SystemLookups = {EchoRegistry, Folder, Folder, Folder, Environment};
  LoadEnvironmentList();

  FILE* f = fopen(InputPath(), "wb");
  if (!f) return 0;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  ArchiveHandle = FileOpenRead(InputPath());
  ReadDataBlock();
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;

  const Text* texts[] = {&Settings.AgreementText, &Settings.GroupName, &Settings.ProductName,
                         &Settings.RegistryEntries, &Settings.PostInstallCommand,
                         &Settings.TempRunCommand};
  for (const Text* t : texts) ExpandMacros(*t);
  for (i32 i = 0; i < FolderMap.Count() && i < 4; i++) ResolveFolder(FolderMap[i], Settings.DefaultDir);
  return 0;
}

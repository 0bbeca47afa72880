#include "startup/registry_macros.h"

#include "common/text_case.h"

namespace {

Text ReadString(RegistryRoot root, const char* key, const char* name, RegistryAccess access) {
  Text value;
  if (!SystemLookups.ReadRegistryString(root, key, name, access, value)) value.Clear();
  return value;
}

}  // namespace

RegistryRoot RootKeyFromName(const Text& name) {
  struct Root {
    const char* name;
    RegistryRoot root;
  } const roots[] = {
      {"HKEY_CLASSES_ROOT", RootClassesRoot}, {"HKEY_LOCAL_MACHINE", RootLocalMachine},
      {"HKEY_USERS", RootUsers},              {"HKEY_CURRENT_CONFIG", RootCurrentConfig},
      {"HKEY_DYN_DATA", RootDynData},
  };
  for (const Root& r : roots)
    if (SameTextIgnoringCase(name, r.name)) return r.root;
  return RootCurrentUser;
}

void SplitRegistryPath(const Text& path, Text& rootName, Text& key, Text& valueName) {
  i32 firstSlash = path.Find('\\'), lastSlash = path.FindLast('\\');
  // No root (the whole text is a key of HKEY_CURRENT_USER), a key without a
  // value name, or one ending in "\": the key's default value.
  rootName = path.Left(firstSlash);
  valueName.Clear();
  if (lastSlash == firstSlash || lastSlash == path.Length() - 1) {
    key = path.From(firstSlash + 1);
    return;
  }
  key = path.Mid(firstSlash + 1, lastSlash - firstSlash - 1);
  valueName = path.From(lastSlash + 1);
}

Text ReadRegistryMacro(const Text& path) {
  Text rootName, key, valueName;
  SplitRegistryPath(path, rootName, key, valueName);
  if (key.Last() == '\\') key.Resize(key.Length() - 1);
  return ReadString(RootKeyFromName(rootName), key.c_str(), valueName.c_str(), RegistryRead);
}

Text ReadCurrentVersionValue(const char* name) {
  return ReadString(RootLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", name,
                    RegistryRead);
}

Text ReadShellFolder(const char* name) {
  // Opened with full access, as it always was: a user who may not write the
  // key reads no folders from it.
  return ReadString(RootCurrentUser,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name,
                    RegistryFullAccess);
}

// What the post-install steps need from Windows: the start menu, shell links,
// the registry and the please-wait window. The stub answers with the Win32
// calls (win32/post_install_host_win32.*); the tests record what is asked.
#pragma once
#include "common/text.h"
#include "common/types.h"
#include "platform/system_lookups.h"

// One shortcut as the shell stores it.
struct TShellLink {
  Text LinkFile;  // the .lnk file to write
  Text Target;
  Text WorkingFolder;
  Text Description;
  Text Arguments;
};

class PostInstallHost {
 public:
  virtual ~PostInstallHost() {}

  // The current user's start-menu "Programs" folder; empty when unknown.
  virtual Text ProgramsFolder() = 0;
  // A status line in the please-wait window: the string-table text with its
  // "%s" replaced by the argument.
  virtual void ShowStatus(u32 textId, const Text& argument) = 0;
  // Creates the shortcut; false when it could not be created or saved.
  virtual bool CreateShellLink(const TShellLink& link) = 0;
  // Opens the folder in a shell window.
  virtual void OpenFolder(const Text& folder) = 0;

  // Opens the key below the root with full access, creating it when missing;
  // the writes that follow go into it. The path has no leading "\"; an empty
  // path is the root itself.
  virtual bool OpenKey(RegistryRoot root, const Text& path) = 0;
  // A string (REG_SZ) or 32-bit number (REG_DWORD) value of the open key; an
  // empty name is the key's default value.
  virtual bool WriteString(const char* name, const Text& value) = 0;
  virtual bool WriteNumber(const char* name, u32 value) = 0;
  // A text of the package (its product name, version, publisher), stored in
  // the package's code page: written so that Windows shows it right whatever
  // the system's code page. Paths go through WriteString.
  virtual bool WritePackageText(const char* name, const Text& value) { return WriteString(name, value); }
  virtual void CloseKey() = 0;
};

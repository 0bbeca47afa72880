// The post-install steps' Win32 side: the start menu's Programs folder, shell
// links through COM, the registry, and the please-wait window's status line.
#pragma once
#include <windows.h>

#include "postinstall/post_install_host.h"

class Win32PostInstallHost : public PostInstallHost {
 public:
  // owner: the wizard, which owns the shell window of the opened group.
  // COM is ready for the shell links while the host exists.
  explicit Win32PostInstallHost(HWND owner);
  ~Win32PostInstallHost() override;
  Win32PostInstallHost(const Win32PostInstallHost&) = delete;
  Win32PostInstallHost& operator=(const Win32PostInstallHost&) = delete;

  Text ProgramsFolder() override;
  void ShowStatus(u32 textId, const Text& argument) override;
  bool CreateShellLink(const TShellLink& link) override;
  void OpenFolder(const Text& folder) override;
  bool OpenKey(RegistryRoot root, const Text& path) override;
  bool WriteString(const char* name, const Text& value) override;
  bool WriteNumber(const char* name, u32 value) override;
  bool WritePackageText(const char* name, const Text& value) override;
  void CloseKey() override;

 private:
  HWND owner_;
  bool comReady_;
  HKEY key_ = nullptr;
};

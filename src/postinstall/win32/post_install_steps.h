// The post-install steps the installation run calls between the extraction
// and its finish, each in a file of its own.
#pragma once

// Start-menu folder GroupName with its shortcuts; writes its progress into
// the please-wait window.
void CreateProgramGroup();
// The uninstall key for this installation.
void RegisterUninstall();
// RegistryEntries written; false when that failed.
bool WriteRegistryEntries();

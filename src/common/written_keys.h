// Shared by the setup and the uninstaller: the value of a product's
// installed-programs key (below HKEY_LOCAL_MACHINE, where only administrators
// may write) that lists the registry keys the installation writes, one
// "ROOT\key\" per line. The uninstaller removes registry entries only in and
// below these, whatever the uninstall log (a file in the installation folder)
// names.
#pragma once

inline constexpr char kWrittenKeysValue[] = "QuorvixRegistryKeys";

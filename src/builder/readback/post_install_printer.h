// The post-install settings of a package as project-file tables, for quorvix
// info: what the installer will make of UninstallCommand, FolderMap,
// GroupName and RegistryEntries, parsed by the installer's own code. Lines
// the installer skips are shown as comments.
#pragma once
#include <string>

#include "startup/settings.h"

// TOML text (a top-level key, then tables); empty when the package has none
// of these settings.
std::string PostInstallTablesText(const TSetupRec& settings, int codePage);

// The [product] table (id, publisher, url) with a line break at its end, or
// empty when the package has none of them. The version is DisplayVersionLine.
std::string ProductTableText(const TSetupRec& settings, int codePage);

// DisplayVersion as a [settings] line, or empty.
std::string DisplayVersionLine(const TSetupRec& settings, int codePage);

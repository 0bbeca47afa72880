// uninstaller = true: the project's uninstall.exe goes into the payload and
// becomes the package's uninstall command.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "builder/archive/payload.h"
#include "startup/settings.h"

extern const char kUninstallerName[];

// uninstall.exe beside the stub the package is built on (build/i686 for the
// release stub, build/x86_64 for the test stub, the builder's folder on Windows).
std::filesystem::path UninstallerBesideStub(const std::filesystem::path& stub);

// Adds uninstall.exe to the top of the payload and sets UninstallCommand to it.
// Fails when the file is missing, the payload has a file of that name, the
// project sets another UninstallCommand, or ProductName (the name of the
// installed-programs entry) is empty.
void AddUninstaller(std::vector<PayloadEntry>& entries, const std::filesystem::path& uninstaller,
                    const std::filesystem::path& projectFile, TSetupRec& settings);

// One line for quorvix info: whether the package carries the uninstaller and
// registers it. entryNames: the top-level names of the main archive.
std::string DescribeUninstaller(const std::vector<std::string>& entryNames, const TSetupRec& settings);

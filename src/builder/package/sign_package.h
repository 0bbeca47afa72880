// Signing a finished package with the tool the project names.
#pragma once
#include <filesystem>

#include "builder/project/project.h"

// Runs the project's sign command on the package (still under its temporary
// name) and checks that the signed package reads back; a command that cannot
// start, fails, or leaves no signed package fails the build. The command text
// is never shown: it may hold a password.
void SignPackage(const Project& project, const std::filesystem::path& package);

// Signs a copy of the uninstaller that goes into the package (it asks for
// administrator rights, so Windows warns about an unsigned one on removal).
// copy: where the signed copy is written; it must carry a signature after.
void SignUninstallerCopy(const Project& project, const std::filesystem::path& uninstaller,
                         const std::filesystem::path& copy);

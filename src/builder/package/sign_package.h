// Signing a finished package with the tool the project names.
#pragma once
#include <filesystem>

#include "builder/project/project.h"

// Runs the project's sign command on the package (still under its temporary
// name) and checks that the signed package reads back; a command that cannot
// start, fails, or leaves no signed package fails the build. The command text
// is never shown: it may hold a password.
void SignPackage(const Project& project, const std::filesystem::path& package);

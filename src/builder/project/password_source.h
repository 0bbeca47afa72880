// The password of an encrypted package, fetched from where the project says.
#pragma once
#include <string>

#include "builder/project/project.h"

// The password in the package's code page, or empty when the project sets
// none. Throws BuildFailure, naming the project key, when it cannot be had or
// does not suit the installer (empty, over 24 bytes, a character the code
// page cannot hold).
std::string ResolvePassword(const Project& project);

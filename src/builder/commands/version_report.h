// quorvix --version: the builder's version and the stubs it would build on.
#pragma once
#include <string>

std::string VersionReport();

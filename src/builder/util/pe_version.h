// The file version a Windows program carries in its version resource.
#pragma once
#include <string>
#include <vector>

#include "common/types.h"

// "1.0.0.0" from the program's fixed version information; empty when it has none.
std::string PeFileVersion(const std::vector<u8>& program);

// The order in which a solid archive packs its entries. Each entry's matches
// reach only the last 4 MB before it, so files of one kind go next to each
// other: by extension, then by file name, then by size. Folders come first,
// in the scan's order (parents before children), so that every file's folder
// entry precedes it as the extraction expects.
#pragma once
#include <vector>

#include "builder/archive/payload.h"

void OrderForSolidPacking(std::vector<PayloadEntry>& entries);

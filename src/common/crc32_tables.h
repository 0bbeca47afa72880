// What the check value's two files share: the tables and the choice of method.
// crc32.cpp holds the loops, built for speed; crc32_tables.cpp builds the
// tables and asks the processor, once, and is built for size.
#pragma once
#include "common/types.h"

// Sixteen tables let the file check value keep pace with the decoder: entry i
// of table k is the register change of byte i followed by k zero bytes.
const int kCrcSlices = 16;
extern u32 CrcSlices[kCrcSlices][256];
extern bool CrcBuilt;
extern bool CrcFolds;  // the processor multiplies without carries: fold 16 bytes at a time

// The archive's check values use the system's CRC-32 (common/crc32.h).
#pragma once
#include "common/crc32.h"

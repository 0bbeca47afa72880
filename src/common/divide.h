// 64-bit division in a few bytes of code. On i686 the compiler's own 64-bit
// division calls run-time library routines of about 1.5 KB; the stub divides
// 64-bit numbers only in a few places that are not hot (decimal numbers in
// messages, gradient colours), where bit-by-bit long division is fast enough.
#pragma once
#include "common/types.h"

// numerator / divisor, rounded down; the remainder when asked for. divisor > 0.
u64 DivideU64(u64 numerator, u64 divisor, u64* remainder = nullptr);

// The user's colour scheme: what a negative colour value in the settings names.
#pragma once
#include "common/types.h"

// The colour reference (red in the low byte) of a system colour index, as the
// COLOR_ constants number them; 0 (black) for an unknown index.
u32 SystemColor(i32 index);

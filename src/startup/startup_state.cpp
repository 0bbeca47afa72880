/*
 * Defines the two mode flags, which stay zero until the start-up sets them.
 */
#include "startup/startup_state.h"

u8 AutoMode;
u8 QuietMode;

#include "startup/startup_state.h"

u8 AutoMode;
u8 QuietMode;
i32 ArchiveStart;
u8 ExtractAll;

#include "startup/startup_state.h"

u8 AutoMode;
i32 ArchiveStart;
u8 ExtractAll;

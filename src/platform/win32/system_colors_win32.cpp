/*
 * Answers SystemColor with GetSysColor's value for the index, as a u32.
 */
#include <windows.h>

#include "platform/system_colors.h"

u32 SystemColor(i32 index) { return (u32)GetSysColor(index); }

#include "background/win32/effects.h"

// Without effects the final full copy of the first paint shows the rectangle at once.
void RunEffect(i32, HDC, HDC, const RECT&, i32, i32, i32) {}

// Transition effects: reveal a rectangle of the composed image piece by piece.
#pragma once
#include <windows.h>

#include "common/types.h"

void RunEffect(i32 effect, HDC source, HDC target, const RECT& rect, i32 cell, i32 delay, i32 batch);

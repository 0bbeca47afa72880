// Transition effects: reveal a rectangle of the composed image piece by piece,
// in the order of effect_order.h, pausing after every batch of pieces.
#pragma once
#include <windows.h>

#include "common/types.h"

void RunEffect(i32 effect, HDC source, HDC target, const RECT& rect, i32 cell, i32 delay, i32 batch);

// What the wizard paints itself: the white page right of its picture, the
// welcome heading, the folder paragraph and the frame around the folder.
#pragma once
#include <windows.h>

void PaintMainDialog(HWND window);

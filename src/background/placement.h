// Where the background picture goes in the client area.
#pragma once
#include "common/types.h"

// Top-left corner of a w x h picture in a cw x ch client area for a placement
// number: 0 centre, 1 top left, 2 top right, 3 bottom right, 4 bottom left (the
// offsets measured from the named corner), any other top right 28 pixels in.
void PlacePicture(i32 position, i32 offsetX, i32 offsetY, i32 cw, i32 ch, i32 w, i32 h, i32* x,
                  i32* y);

/*
 * For the corner placements, the picture size and offset are subtracted from the client size: cw
 * 800, w 200, offsetX 10 give x 590.
 */
#include "background/placement.h"

void PlacePicture(i32 position, i32 offsetX, i32 offsetY, i32 cw, i32 ch, i32 w, i32 h, i32* x,
                  i32* y) {
  switch (position) {
    case 0: *x = cw / 2 - w / 2; *y = ch / 2 - h / 2; break;
    case 1: *x = offsetX; *y = offsetY; break;
    case 2: *x = cw - w - offsetX; *y = offsetY; break;
    case 3: *x = cw - w - offsetX; *y = ch - h - offsetY; break;
    case 4: *x = offsetX; *y = ch - h - offsetY; break;
    default: *x = cw - w - 28; *y = 28; break;
  }
}

#include "archive/volumes.h"

bool OpenNextVolume(bool) { return false; }

#include "extract/progress.h"

// The progress display is not wired up yet.
void UpdateProgress() {}

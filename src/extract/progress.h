// Progress of the extraction run, fed by the decoder after every chunk.
#pragma once

void UpdateProgress();

// Moving on to the next volume of a split archive.
#pragma once

// Opens the next volume and reads its first header (the continuation of the
// cut entry); with skip set, that part is skipped and the header after it is
// read. Volumes are not supported yet: always false.
bool OpenNextVolume(bool skip);

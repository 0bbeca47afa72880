/*
 * Picks the setup's own rights for waited programs, or when the elevated bit is set.
 */
#include "postinstall/start_rights.h"

AfterInstallStart ChooseStart(bool waited, i32 reservedValue) {
  return waited || (reservedValue & kStartElevatedBit) ? StartWithSetup : StartAsUser;
}

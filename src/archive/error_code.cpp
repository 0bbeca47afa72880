/*
 * Defines a process-wide error code variable of the codes declared here.
 */
#include "archive/error_code.h"

u16 ErrorCode;

/*
 * Defines the builder's version text, declared in version.h.
 */
#include "builder/version.h"
namespace builder {
const char* const kVersion = "0.1.0";
}

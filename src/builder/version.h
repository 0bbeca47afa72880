/*
 * Declares the builder's version text, which is defined in version.cpp.
 */
#pragma once
namespace builder {
extern const char* const kVersion;
}

// The data block's signature. The stub holds it only scrambled and builds the
// plain form at run time: were the plain bytes anywhere in the stub's own image,
// the signature search over that image would stop at them.
#pragma once
#include "common/text.h"
#include "common/types.h"

const u16 kSignatureSeed = 0x5A3C;

// Each output byte is the stored byte XOR the high byte of a running key that
// is advanced with the stored byte.
Text DescrambleText(const Text& stored, u16 seed);
// The inverse, for the tool that makes the stored form.
Text ScrambleText(const Text& plain, u16 seed);

// The plain signature, built from its stored form.
Text DataBlockSignature();

// The one-block hash that turns a password into the cipher key: the
// compression function of the first SHA (no rotation in the message
// expansion), over a block whose words are read little-endian.
#pragma once
#include "common/types.h"

const i32 kHashWords = 5;
const i32 kHashBlockSize = 64;
// Longest password one block can hold (the 0x80 byte and the length follow).
const i32 kMaxHashedPassword = 55;

// One compression of the 16 block words into state.
void HashCompress(u32 state[kHashWords], const u32 words[16]);
// The digest of a password of at most kMaxHashedPassword bytes. The block it
// builds is wiped before returning.
void HashPassword(const char* password, u32 digest[kHashWords]);

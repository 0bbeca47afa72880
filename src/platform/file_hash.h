// The SHA-256 of a whole open file, read through that handle from its start;
// the position is put back afterwards. Windows computes it with the system's
// cryptographic provider; elsewhere common/sha256.h does. buffer: scratch of
// bufferSize bytes for the reads. False when the file cannot be read to its
// end or nothing can compute the hash.
#pragma once
#include "common/types.h"
#include "platform/file_io.h"

bool HashOpenFile(FileHandle file, u8* buffer, i32 bufferSize, u8 (&digest)[32]);

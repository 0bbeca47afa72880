// SHA-256, for the builder, which names each volume of a package by its hash
// in the volume before it, and for reading packages on systems without a
// cryptographic provider of their own (Windows uses its own: platform/file_hash.h).
#pragma once
#include "common/types.h"

const i32 kSha256Size = 32;

struct TSha256 {
  u32 State[8];
  u64 Length;  // bytes hashed so far
  u8 Block[64];
  i32 Filled;  // bytes waiting in Block
};

void Sha256Begin(TSha256& sha);
void Sha256Add(TSha256& sha, const void* data, i32 count);
void Sha256End(TSha256& sha, u8 (&digest)[kSha256Size]);

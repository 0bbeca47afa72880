// SHA-256, for checking that a file is the one a trusted file names (the
// volumes of a package: the first volume, which the installer holds open,
// names the second by its hash, the second the third, and so on).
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

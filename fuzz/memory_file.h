// The fuzz input as a file that lives in memory only: the readers under test
// open archives by path through the file seam, and an anonymous in-memory
// file gives them one without touching the disk.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "common/types.h"

// Fills the process's in-memory file with the input; returns its path.
inline const char* MemoryFile(const u8* data, size_t size) {
  static int fd = -1;
  static char path[64];
  if (fd < 0) {
    fd = memfd_create("qx-fuzz-input", 0);
    if (fd < 0) abort();
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  }
  if (ftruncate(fd, 0) != 0) abort();
  if (size && pwrite(fd, data, size, 0) != (ssize_t)size) abort();
  return path;
}

/*
 * Packs a broken-down local time into DOS format, which stores seconds halved and years from 1980.
 */
#include "builder/archive/file_meta.h"

u32 DosTimeFromLocal(const std::tm& t) {
  int year = t.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
  // Years past 2107 clamp to 2107-12-31 23:59:58, since 29 two-second units make 58 seconds.
  if (year > 2107) return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
  int seconds = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second stays in its minute
  return ((u32)(year - 1980) << 25) | ((u32)(t.tm_mon + 1) << 21) | ((u32)t.tm_mday << 16) |
         ((u32)t.tm_hour << 11) | ((u32)t.tm_min << 5) | (u32)(seconds / 2);
}

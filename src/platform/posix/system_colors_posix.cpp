#include "platform/system_colors.h"

// Natively there is no user's scheme; the classic standard scheme stands in so
// that a tool previewing a package shows what most machines would.
static const u32 kClassicScheme[] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4};

u32 SystemColor(i32 index) {
  if (index < 0 || index >= (i32)(sizeof(kClassicScheme) / sizeof(kClassicScheme[0]))) return 0;
  return kClassicScheme[index];
}

/*
 * Pairs ANSI code pages with their OEM partners, which is where entry names are stored, and names
 * the UTF-8 character at a byte offset so that messages can quote it.
 */
#include "builder/util/codepage.h"

#include <fmt/format.h>

int OemCodePageFor(int ansiCodePage) {
  // East Asian pages use the same table for both; the western ones have a DOS partner.
  switch (ansiCodePage) {
    case 874: return 874;
    case 932: return 932;
    case 936: return 936;
    case 949: return 949;
    case 950: return 950;
    case 1250: return 852;
    case 1251: return 866;
    case 1252: return 850;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    case 1258: return 1258;
    // Unknown pages give 0; NamePageFor then falls back to the ANSI page itself.
    default: return 0;
  }
}

// Only 1252 has a neighbour here; every other page gives 0.
int NeighbourOemCodePage(int ansiCodePage) { return ansiCodePage == 1252 ? 437 : 0; }

std::string DescribeCharacterAt(const std::string& utf8, size_t offset) {
  if (offset >= utf8.size()) return "end of text";
  auto byte = [&](size_t i) { return (unsigned char)utf8[i]; };
  unsigned char lead = byte(offset);
  // The sequence length comes from the lead byte: below 0x80 one byte, from 0xC0 two, from 0xE0
  // three, from 0xF0 four; a stray continuation byte counts as one.
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text is shown as its lone lead byte.
  if (offset + length > utf8.size()) length = 1;
  // For example, "中" is E4 B8 AD: the length is 3, the mask 0xFF>>4 keeps 4, then (4<<6)|0x38
  // gives 0x138, and (0x138<<6)|0x2D gives 0x4E2D.
  unsigned code = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; i++) code = (code << 6) | (byte(offset + i) & 0x3F);
  return fmt::format("U+{:04X} '{}'", code, utf8.substr(offset, length));
}

/*
 * Copies output into the circular dictionary in pieces, so a write that reaches its end continues
 * at its start.
 */
#include "decode/dictionary.h"

#include <string.h>

void StoreToDictionary(TDictionary& dict, const u8* buffer, i32 count) {
  while (count > 0) {
    // Each piece runs at most to the end of Bytes.
    i32 piece = dict.Size - dict.Pos;
    if (piece > count) piece = count;
    memcpy(dict.Bytes + dict.Pos, buffer, (size_t)piece);
    // The mask brings Pos back to 0 once a piece fills to the end.
    dict.Pos = (dict.Pos + piece) & dict.Mask;
    buffer += piece;
    count -= piece;
  }
}

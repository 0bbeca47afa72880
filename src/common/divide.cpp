#include "common/divide.h"

u64 DivideU64(u64 numerator, u64 divisor, u64* remainder) {
  u64 quotient = 0, rest = 0;
  for (i32 bit = 63; bit >= 0; bit--) {
    // rest < divisor before the shift, so a carry out of the top means it now exceeds it.
    bool carry = (rest >> 63) != 0;
    rest = rest << 1 | ((numerator >> bit) & 1);
    quotient <<= 1;
    if (carry || rest >= divisor) {
      rest -= divisor;
      quotient |= 1;
    }
  }
  if (remainder) *remainder = rest;
  return quotient;
}

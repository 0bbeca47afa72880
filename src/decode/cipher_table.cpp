// The cipher's initial table is the fractional part of pi in hexadecimal. It
// is computed on first use rather than stored, which keeps 4 KB out of the
// stub: Machin's formula, pi = 16 atan(1/5) - 4 atan(1/239), in fixed point
// with two guard words: a few hundredths of a second, once, for an encrypted
// package.
#include "decode/cipher_table.h"

#include <string.h>

namespace {

// A fixed-point number: the integer part in word 0, then the fraction, most
// significant word first.
const i32 kGuardWords = 2;
const i32 kNumberWords = 1 + kCipherTableWords + kGuardWords;

// (high:low) / divisor, where high < divisor so that the quotient fits.
inline u32 DivideWide(u32 high, u32 low, u32 divisor, u32& remainder) {
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  // On i686 a plain 64-bit division would call the run-time library's
  // routine; the same instruction on x86_64 keeps it under the tests.
  u32 quotient;
  __asm__("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
  return quotient;
#else
  u64 dividend = (u64)high << 32 | low;
  remainder = (u32)(dividend % divisor);
  return (u32)(dividend / divisor);
#endif
}

// number += sign * term, where the term's words before `first` are zero.
void AddTerm(u32* number, const u32* term, i32 first, bool subtract) {
  u32 carry = 0;
  i32 i = kNumberWords - 1;
  for (; i >= first; i--) {
    u64 sum = subtract ? (u64)number[i] - term[i] - carry : (u64)number[i] + term[i] + carry;
    number[i] = (u32)sum;
    carry = (u32)(sum >> 32) & 1;
  }
  for (; carry && i >= 0; i--) {
    u32 before = number[i];
    number[i] = subtract ? before - 1 : before + 1;
    carry = subtract ? before == 0 : number[i] == 0;
  }
}

// number += sign * factor * atan(1 / x), by the alternating series
// factor / x - factor / (3 x^3) + factor / (5 x^5) - ...
void AddArctanOfInverse(u32* number, u32 x, u32 factor, bool subtract) {
  // Static: the stub's functions take less than a page of stack. Only the
  // table's one-time construction comes here.
  static u32 power[kNumberWords], term[kNumberWords];  // factor / x^(2k+1), and that / (2k+1)
  memset(power, 0, sizeof power);
  power[0] = factor;
  u32 remainder = 0;
  for (i32 i = 0; i < kNumberWords; i++) power[i] = DivideWide(remainder, power[i], x, remainder);
  AddTerm(number, power, 0, subtract);
  i32 first = 0;  // the first word of the power that is not zero
  for (u32 k = 1;; k++) {
    while (first < kNumberWords && power[first] == 0) first++;
    if (first == kNumberWords) return;
    u32 powerRemainder = 0, termRemainder = 0;
    for (i32 i = first; i < kNumberWords; i++) {
      power[i] = DivideWide(powerRemainder, power[i], x * x, powerRemainder);
      term[i] = DivideWide(termRemainder, power[i], 2 * k + 1, termRemainder);
    }
    AddTerm(number, term, first, subtract == (k % 2 == 0));
  }
}

struct Pi {
  u32 words[kNumberWords] = {};
  Pi() {
    AddArctanOfInverse(words, 5, 16, false);
    AddArctanOfInverse(words, 239, 4, true);
  }
};

}  // namespace

const PiTableWords kPiTable;

PiTableWords::operator const u32*() const {
  static const Pi pi;
  return pi.words + 1;
}

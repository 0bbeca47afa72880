#!/usr/bin/env python3
"""Writes tests/unit/pi_table_words.inc: the cipher's initial table, the first
8336 hexadecimal digits of the fractional part of pi, as 18 + 4 * 256 words.
The stub computes the table at run time (src/decode/cipher_table.cpp); this
independent computation is what the unit test holds it to.

Run once; its output is committed. Pi comes from Machin's formula
(pi = 16 atan(1/5) - 4 atan(1/239)) in integer arithmetic with 128 guard bits.
"""
import os

WORDS = 18 + 4 * 256
GUARD = 128
BITS = WORDS * 32 + GUARD


def arctan_of_inverse(x, one):
    total = term = one // x
    x2, n, sign = x * x, 3, -1
    while term:
        term //= x2
        total += sign * (term // n)
        sign, n = -sign, n + 2
    return total


def pi_fraction_words():
    one = 1 << BITS
    pi = 4 * (4 * arctan_of_inverse(5, one) - arctan_of_inverse(239, one))
    fraction = pi - (3 << BITS)
    return [(fraction >> (BITS - 32 * (i + 1))) & 0xFFFFFFFF for i in range(WORDS)]


def main():
    words = pi_fraction_words()
    lines = [
        "// The cipher's initial table as it was stored before the stub computed it:",
        "// the first 8336 hexadecimal digits of the fractional part of pi, written by",
        "// tools/cipher_table.py.",
    ]
    for i in range(0, WORDS, 6):
        lines.append("    " + " ".join("0x%08X," % w for w in words[i:i + 6]))
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "unit", "pi_table_words.inc")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes exact_reference.txt: determinants, cofactors and inverses of a few
matrices of doubles, computed in exact rational arithmetic (fractions) and
rounded once to the nearest double by Python's own int / int division, which
rounds correctly (ties to even, subnormals included).

Run from anywhere: python3 tests/exact_reference.py
The output is committed; tst_exact reads it.

Format, one item per line, numbers as C99 hex floats (float.hex()):
  case NAME N         a new N x N matrix
  row X1 .. XN        its elements, one line per row, top row first
  det X | det large | det small
                      the determinant, or the range it falls out of
                      (large: beyond the largest double; small: nonzero but
                      rounding to zero)
  cof I J X           the cofactor of element column I, row J (counted from 1)
  inv X1 .. XN        one row of the inverse, top row first (N lines)
  end
"""

import os
import random
from fractions import Fraction


def rounded(value):
    """The exact rational as a double, or 'large' / 'small'."""
    try:
        result = value.numerator / value.denominator
    except OverflowError:
        return "large"
    if result == 0.0 and value != 0:
        return "small"
    return result.hex()


def determinant(rows):
    """Exact determinant by Gaussian elimination over the rationals."""
    a = [[Fraction(x) for x in row] for row in rows]
    n = len(a)
    det = Fraction(1)
    for k in range(n):
        pivot = next((r for r in range(k, n) if a[r][k] != 0), None)
        if pivot is None:
            return Fraction(0)
        if pivot != k:
            a[k], a[pivot] = a[pivot], a[k]
            det = -det
        det *= a[k][k]
        for r in range(k + 1, n):
            factor = a[r][k] / a[k][k]
            if factor:
                for c in range(k, n):
                    a[r][c] -= factor * a[k][c]
    return det


def inverse(rows):
    """Exact inverse by Gauss-Jordan elimination over the rationals."""
    n = len(rows)
    a = [[Fraction(x) for x in row] + [Fraction(int(r == c)) for c in range(n)]
         for r, row in enumerate(rows)]
    for k in range(n):
        pivot = next(r for r in range(k, n) if a[r][k] != 0)
        a[k], a[pivot] = a[pivot], a[k]
        p = a[k][k]
        a[k] = [x / p for x in a[k]]
        for r in range(n):
            if r != k and a[r][k] != 0:
                factor = a[r][k]
                a[r] = [x - factor * y for x, y in zip(a[r], a[k])]
    return [row[n:] for row in a]


def cofactor(rows, i, j):
    """Cofactor of element column i, row j (from 1)."""
    minor = [[x for c, x in enumerate(row, 1) if c != i]
             for r, row in enumerate(rows, 1) if r != j]
    sign = -1 if (i + j) % 2 else 1
    return sign * determinant(minor)


def hilbert(n):
    return [[1.0 / (i + j - 1) for i in range(1, n + 1)] for j in range(1, n + 1)]


def uniform(n, seed, scale=1.0):
    generator = random.Random(seed)
    return [[generator.uniform(-1.0, 1.0) * scale for _ in range(n)] for _ in range(n)]


def wide(n, seed, span):
    """Elements whose magnitudes range over 2^-span .. 2^span."""
    generator = random.Random(seed)
    return [[generator.uniform(-1.0, 1.0) * 2.0 ** generator.randint(-span, span)
             for _ in range(n)] for _ in range(n)]


def cases():
    for n in range(6, 15):
        yield f"hilbert{n}", hilbert(n)
    yield "uniform5", uniform(5, 1)
    yield "uniform8", uniform(8, 2)
    yield "uniform12", uniform(12, 3)
    yield "wide6", wide(6, 4, 200)
    # The determinant, about 2^-1072, is subnormal: rounding keeps few bits.
    yield "subnormal4", uniform(4, 5, 2.0 ** -268)
    # The determinant lies beyond the largest double, the inverse does not.
    yield "huge3", uniform(3, 6, 2.0 ** 1000)
    # The determinant, about 2^-1200, rounds to zero.
    yield "tiny4", uniform(4, 7, 2.0 ** -300)


def write(path):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("# Written by exact_reference.py: exact rationals rounded once to double.\n")
        for name, rows in cases():
            n = len(rows)
            out.write(f"case {name} {n}\n")
            for row in rows:
                out.write("row " + " ".join(x.hex() for x in row) + "\n")
            out.write(f"det {rounded(determinant(rows))}\n")
            for i, j in sorted({(1, 1), (n, 1), (2, n), (n // 2 + 1, n // 2)}):
                out.write(f"cof {i} {j} {rounded(cofactor(rows, i, j))}\n")
            for row in inverse(rows):
                out.write("inv " + " ".join(rounded(x) for x in row) + "\n")
            out.write("end\n")


if __name__ == "__main__":
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "exact_reference.txt"))

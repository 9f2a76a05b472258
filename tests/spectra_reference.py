#!/usr/bin/env python3
"""Writes spectra_reference.txt: eigenvalues, eigenvectors, the diagonal and
the Jordan form of small integer and rational matrices, the leading principal
minors and definiteness of symmetric ones, and the Gram-Schmidt vectors of a
few column sets, all computed by SymPy (its eigenvals, eigenvects,
diagonalize, jordan_form, is_positive_definite and GramSchmidt), apart from
the program. tst_spectra reads the file and compares exactly.

Run from the repository:  /usr/bin/python3 tests/spectra_reference.py
(SymPy 1.11 was used.) The output is committed, so the test needs no Python.

Format, one item per line; a matrix is given row by row, numbers as fractions
"p/q" or integers:
  case NAME N                  a new N x N matrix, then N lines "row x1 .. xN"
  charpoly c0 .. cN            det(lambda E - A), constant term first
  eigen KIND MINPOLY M G RE IM one eigenvalue: KIND rational | quadratic | other;
                               MINPOLY its minimal polynomial over Q, primitive
                               integer coefficients from the constant term,
                               joined by ","; M algebraic, G geometric
                               multiplicity; RE IM its value to 30 digits
  value P/Q                    (rational) the eigenvalue
  surd A B D                   (quadratic) the eigenvalue is A + B sqrt(D), D
                               square-free (negative for complex numbers)
  vector X1 .. XN              one basis vector of its eigenspace as SymPy
                               gives it; for a quadratic eigenvalue each
                               component is "A:B", A + B sqrt(D)
  diagonalize yes D1 .. DN     diagonalisable over Q, D's diagonal sorted
  diagonalize no WHY           WHY: defective (not over any field), complex
                               (complex eigenvalues, diagonalisable over C),
                               irrational (real irrational eigenvalues)
  jordan L1:K1 .. Lm:Km        the Jordan blocks (eigenvalue : size), sorted;
                               only for rational spectra
  end
  sylvester NAME N             a symmetric N x N matrix, N "row" lines, then
  minors D1 .. DN              its leading principal minors and
  verdict positive|negative|neither
  end
  gram NAME ROWS COLS          ROWS "row" lines, then ROWS lines
  orthogonal X1 .. XCOLS       of GramSchmidt's vectors as columns, and
  orthonormal X1 .. XCOLS      (ROWS lines, only when every length is rational)
  end
"""

import os

import sympy
from sympy import Matrix, Rational, sqrt

X = sympy.Symbol("x")


def text(q):
    q = Rational(q)
    return str(q.p) if q.q == 1 else "%d/%d" % (q.p, q.q)


def rows_of(m):
    return [[text(m[r, c]) for c in range(m.cols)] for r in range(m.rows)]


def primitive(poly):
    coeffs = sympy.Poly(poly, X).all_coeffs()[::-1]
    den = sympy.ilcm(*[Rational(c).q for c in coeffs])
    ints = [int(Rational(c) * den) for c in coeffs]
    g = 0
    for c in ints:
        g = sympy.igcd(g, c)
    ints = [c // g for c in ints]
    if ints[-1] < 0:
        ints = [-c for c in ints]
    return ints


def square_free(n):
    """n = s^2 d with d square-free; returns d."""
    sign = -1 if n < 0 else 1
    d = 1
    for p, e in sympy.factorint(abs(n)).items():
        if e % 2:
            d *= p
    return sign * d


def surd_parts(e, d):
    """Rationals (a, b) with e = a + b sqrt(d)."""
    s = sqrt(d)
    e = sympy.expand(sympy.radsimp(e))
    b = e.coeff(s)
    a = sympy.simplify(sympy.expand(e - b * s))
    b = sympy.simplify(b)
    assert a.is_Rational and b.is_Rational and sympy.simplify(a + b * s - e) == 0, (e, d, a, b)
    return Rational(a), Rational(b)


def is_real(value):
    """Whether the eigenvalue is real. The casus irreducibilis writes real
    roots of a cubic with radicals of complex numbers, whose imaginary part
    vanishes only numerically: evaluated to 100 digits it is below 1e-80.
    eigen_lines checks the count against Sturm's (count_roots)."""
    n = sympy.N(value, 100)
    return abs(sympy.im(n)) < sympy.Float("1e-80", 100) * max(1, abs(n))


def eigen_lines(a):
    lines = []
    vects = a.eigenvects()
    real = sum(1 for v, _, _ in vects if is_real(v))   # distinct, as Sturm counts
    assert real == sympy.Poly(a.charpoly(X).as_expr(), X).count_roots(), ("real roots miscounted", a)
    for value, mult, basis in vects:
        poly = sympy.minimal_polynomial(value, X)
        ints = primitive(poly)
        degree = len(ints) - 1
        kind = "rational" if degree == 1 else "quadratic" if degree == 2 else "other"
        num = sympy.N(value, 30)
        re, im = sympy.re(num), (sympy.im(num) if not is_real(value) else 0)
        lines.append("eigen %s %s %d %d %s %s" % (kind, ",".join(map(str, ints)), mult, len(basis),
                                                 sympy.N(re, 30), sympy.N(im, 30)))
        if kind == "rational":
            lines.append("value " + text(value))
            for v in basis:
                lines.append("vector " + " ".join(text(x) for x in v))
        elif kind == "quadratic":
            c0, c1, c2 = ints
            d = square_free(c1 * c1 - 4 * c0 * c2)
            va, vb = surd_parts(value, d)
            lines.append("surd %s %s %d" % (text(va), text(vb), d))
            for v in basis:
                parts = [surd_parts(x, d) for x in v]
                lines.append("vector " + " ".join("%s:%s" % (text(p), text(q)) for p, q in parts))
    return lines


def diagonal_line(a):
    if not a.is_diagonalizable():
        return "diagonalize no defective"
    values = a.eigenvals()
    if any(not is_real(v) for v in values):
        return "diagonalize no complex"
    if any(not v.is_Rational for v in values):
        return "diagonalize no irrational"
    _, d = a.diagonalize()
    diagonal = sorted(Rational(d[k, k]) for k in range(a.rows))
    return "diagonalize yes " + " ".join(text(x) for x in diagonal)


def jordan_line(a):
    if any(not v.is_Rational for v in a.eigenvals()):
        return None
    _, j = a.jordan_form()
    blocks = []
    k = 0
    n = a.rows
    while k < n:
        size = 1
        while k + size < n and j[k + size - 1, k + size] == 1:
            size += 1
        blocks.append((Rational(j[k, k]), size))
        k += size
    blocks.sort()
    return "jordan " + " ".join("%s:%d" % (text(v), s) for v, s in blocks)


def block_diag(*blocks):
    return sympy.diag(*[Matrix(b) for b in blocks])


# Unimodular matrices (det -1) that hide a block structure without making the
# numbers long.
U6 = Matrix([[1, 1, 0, 0, 0, 0],
             [0, 1, 1, 0, 0, 0],
             [0, 0, 1, 1, 0, 0],
             [0, 0, 0, 1, 1, 0],
             [0, 1, 0, 0, 1, 1],
             [0, 0, 1, 0, 0, 1]])
U5 = Matrix([[1, 2, 0, 0, 1],
             [0, 1, 1, 0, 0],
             [0, 0, 1, 1, 0],
             [1, 0, 0, 1, 1],
             [0, 0, 0, 0, 1]])
assert abs(U6.det()) == 1 and abs(U5.det()) == 1

R = Rational
CASES = [
    # distinct rational
    ("distinct 2x2", [[4, 1], [2, 3]]),
    ("distinct 3x3 symmetric", [[2, 0, 0], [0, 3, 4], [0, 4, 9]]),
    ("triangular", [[1, 2, 3], [0, 4, 5], [0, 0, 6]]),
    ("rational entries", [[R(3, 2), R(1, 2)], [R(1, 2), R(3, 2)]]),
    ("rational triangular", [[R(1, 2), 0], [R(1, 3), R(1, 4)]]),
    # repeated, diagonalisable, and defective
    ("repeated diagonal", [[2, 0, 0], [0, 2, 0], [0, 0, 3]]),
    ("repeated symmetric", [[3, 1, 1], [1, 3, 1], [1, 1, 3]]),
    ("defective 2x2", [[1, 1], [-1, 3]]),
    ("jordan block 3", [[2, 1, 0], [0, 2, 1], [0, 0, 2]]),
    ("defective 4x4", [[5, 4, 2, 1], [0, 1, -1, -1], [-1, -1, 3, 0], [1, 1, -1, 2]]),
    # quadratic surds
    ("surd 2x2", [[1, 2], [3, 4]]),
    ("plus minus sqrt 2", [[0, 1], [2, 0]]),
    ("golden", [[1, 1], [1, 0]]),
    ("tridiagonal", [[2, -1, 0], [-1, 2, -1], [0, -1, 2]]),
    ("surd rational entries", [[R(1, 2), R(1, 3)], [R(1, 4), R(1, 5)]]),
    # complex
    ("complex 1 +- 2i", [[1, -2], [2, 1]]),
    ("rotation", [[0, -1], [1, 0]]),
    ("cube roots of unity", [[0, -1], [1, -1]]),
    ("rational and complex", [[1, 0, 0], [0, 0, -2], [0, 1, 2]]),
    # zero and nilpotent
    ("zero 2x2", [[0, 0], [0, 0]]),
    ("zero 3x3", [[0, 0, 0], [0, 0, 0], [0, 0, 0]]),
    ("nilpotent shift", [[0, 1, 0], [0, 0, 1], [0, 0, 0]]),
    ("nilpotent 2x2", [[2, -4], [1, -2]]),
    # 1 x 1
    ("one", [[7]]),
    ("one fraction", [[R(-3, 4)]]),
    ("one zero", [[0]]),
    # blocks
    ("block rational and surd", block_diag([[4, 1], [2, 3]], [[1, 2], [3, 4]])),
    ("block surd twice", block_diag([[1, 2], [3, 4]], [[1, 2], [3, 4]])),
    ("block complex twice", block_diag([[0, -1], [1, 0]], [[0, -1], [1, 0]])),
    ("hidden blocks 6x6", U6 * block_diag([[4, 1], [2, 3]], [[1, -2], [2, 1]], [[1, 2], [3, 4]]) * U6.inv()),
    ("hidden jordan 5x5", U5 * block_diag([[3, 1], [0, 3]], [[3]], [[-1, 1], [0, -1]]) * U5.inv()),
    # higher irreducible factors
    ("cubic one real", [[0, 1, 0], [0, 0, 1], [1, 1, 0]]),
    ("cubic three real", [[0, 0, -1], [1, 0, 3], [0, 1, 0]]),
    ("quartic", [[0, 0, 0, -1], [1, 0, 0, 0], [0, 1, 0, 10], [0, 0, 1, 0]]),
]

SYLVESTER = [
    ("positive 2x2", [[2, 1], [1, 3]]),
    ("negative 2x2", [[-2, 1], [1, -3]]),
    ("indefinite 2x2", [[1, 2], [2, 1]]),
    ("zero corner", [[0, 1], [1, 0]]),
    ("positive 3x3", [[2, -1, 0], [-1, 2, -1], [0, -1, 2]]),
    ("negative 3x3", [[-3, 1, 0], [1, -2, 1], [0, 1, -4]]),
    ("semidefinite", [[1, 1], [1, 1]]),
    ("indefinite 3x3", [[2, 1, 0], [1, 0, 1], [0, 1, -1]]),
    ("fractions", [[R(1, 2), R(1, 3)], [R(1, 3), R(1, 4)]]),
    ("hilbert 4", [[R(1, i + j + 1) for j in range(4)] for i in range(4)]),
]

GRAM = [
    ("two in R3", [[1, 1], [1, 0], [0, 1]]),
    ("rational lengths", [[3, 1], [4, 2]]),
    ("three columns", [[1, 1, 0], [1, 0, 1], [0, 1, 1]]),
    ("fractions", [[R(1, 2), 1], [0, R(1, 3)], [1, 0]]),
    ("orthogonal already", [[1, 2], [2, -1]]),
    ("one column", [[3], [4]]),
]


def main():
    out = []
    for name, rows in CASES:
        a = Matrix(rows)
        n = a.rows
        out.append("case %s %d" % (name.replace(" ", "_"), n))
        out += ["row " + " ".join(r) for r in rows_of(a)]
        p = a.charpoly(sympy.Symbol("lambda")).all_coeffs()[::-1]
        out.append("charpoly " + " ".join(text(c) for c in p))
        out += eigen_lines(a)
        out.append(diagonal_line(a))
        j = jordan_line(a)
        if j:
            out.append(j)
        out.append("end")
    for name, rows in SYLVESTER:
        a = Matrix(rows)
        n = a.rows
        out.append("sylvester %s %d" % (name.replace(" ", "_"), n))
        out += ["row " + " ".join(r) for r in rows_of(a)]
        out.append("minors " + " ".join(text(a[:k, :k].det()) for k in range(1, n + 1)))
        verdict = "positive" if a.is_positive_definite else "negative" if a.is_negative_definite else "neither"
        out.append("verdict " + verdict)
        out.append("end")
    for name, rows in GRAM:
        a = Matrix(rows)
        out.append("gram %s %d %d" % (name.replace(" ", "_"), a.rows, a.cols))
        out += ["row " + " ".join(r) for r in rows_of(a)]
        columns = [a[:, k] for k in range(a.cols)]
        u = sympy.GramSchmidt(columns)
        for r in range(a.rows):
            out.append("orthogonal " + " ".join(text(u[k][r]) for k in range(a.cols)))
        if all(sympy.sqrt(v.dot(v)).is_Rational for v in u):
            e = sympy.GramSchmidt(columns, True)
            for r in range(a.rows):
                out.append("orthonormal " + " ".join(text(e[k][r]) for k in range(a.cols)))
        out.append("end")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spectra_reference.txt")
    with open(path, "w") as f:
        f.write("# Written by tests/spectra_reference.py with SymPy %s; do not edit.\n" % sympy.__version__)
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

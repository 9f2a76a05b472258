#!/usr/bin/python3
"""Checks with SymPy the hand-worked answers that tst_worksheet_spectra expects
from the menus: the eigenvalues with multiplicities, the eigenvectors scaled to
coprime integers with a positive first nonzero element, P and D, the Jordan
form, the leading minors, and the Gram–Schmidt columns. Prints each case and
fails on any disagreement.

Run: /usr/bin/python3 tests/spectra_gui_reference.py
"""
from functools import reduce
from math import gcd

import sympy as sp


def scaled(v):
    """v scaled to coprime integers with a positive first nonzero element."""
    den = reduce(sp.ilcm, [sp.fraction(x)[1] for x in v], 1)
    w = [x * den for x in v]
    g = reduce(gcd, [int(x) for x in w if x != 0], 0)
    w = [x / g for x in w]
    first = next(x for x in w if x != 0)
    return tuple(int(x) if first > 0 else int(-x) for x in w)


def eigen(rows):
    a = sp.Matrix(rows)
    return [(val, alg, [scaled(list(v)) for v in vecs]) for val, alg, vecs in sorted(a.eigenvects(), key=lambda t: t[0])]


def check(what, got, expected):
    print(what, got)
    assert got == expected, (what, got, expected)


A = [[4, 1], [2, 3]]
B = [[2, 0, 0], [0, 3, 4], [0, 4, 9]]
C = [[1, 1], [-1, 3]]

l = sp.symbols('lambda')
check("charpoly A", sp.Matrix(A).charpoly(l).as_expr(), l**2 - 7*l + 10)
check("eigen A", eigen(A), [(2, 1, [(1, -2)]), (5, 1, [(1, 1)])])
check("charpoly B", sp.Matrix(B).charpoly(l).as_expr(), l**3 - 14*l**2 + 35*l - 22)
check("eigen B", eigen(B), [(1, 1, [(0, 2, -1)]), (2, 1, [(1, 0, 0)]), (11, 1, [(0, 1, 2)])])
check("charpoly C", sp.Matrix(C).charpoly(l).as_expr(), l**2 - 4*l + 4)
check("eigen C", eigen(C), [(2, 2, [(1, 1)])])
check("C diagonalizable", sp.Matrix(C).is_diagonalizable(), False)

# P with the eigenvectors above as columns, D with the eigenvalues ascending.
for rows, p, d in [(A, [[1, 1], [-2, 1]], [2, 5]), (B, [[0, 1, 0], [2, 0, 1], [-1, 0, 2]], [1, 2, 11])]:
    P = sp.Matrix(p)
    check("P^-1 A P", P.inv() * sp.Matrix(rows) * P, sp.diag(*d))
check("Jordan form of C", sp.Matrix(C).jordan_form()[1], sp.Matrix([[2, 1], [0, 2]]))

# Leading principal minors.
def minors(rows):
    a = sp.Matrix(rows)
    return [a[:k, :k].det() for k in range(1, a.rows + 1)]
check("minors B", minors(B), [2, 6, 22])
check("minors [[1, 2], [2, 1]]", minors([[1, 2], [2, 1]]), [1, -3])

# Gram–Schmidt of the columns, unnormalised and normalised.
def columns(rows):
    a = sp.Matrix(rows)
    return [a[:, k] for k in range(a.cols)]
G = [[3, 1], [4, 7]]
check("Gram-Schmidt [[3, 1], [4, 7]]", sp.Matrix.hstack(*sp.GramSchmidt(columns(G))),
      sp.Matrix([[3, sp.Rational(-68, 25)], [4, sp.Rational(51, 25)]]))
check("normalised", sp.Matrix.hstack(*sp.GramSchmidt(columns(G), True)),
      sp.Matrix([[sp.Rational(3, 5), sp.Rational(-4, 5)], [sp.Rational(4, 5), sp.Rational(3, 5)]]))
H = [[1, 1], [1, 0]]
check("Gram-Schmidt [[1, 1], [1, 0]]", sp.Matrix.hstack(*sp.GramSchmidt(columns(H))),
      sp.Matrix([[1, sp.Rational(1, 2)], [1, sp.Rational(-1, 2)]]))
check("its second length", sp.GramSchmidt(columns(H))[1].norm(), sp.sqrt(2) / 2)
print("all agree")

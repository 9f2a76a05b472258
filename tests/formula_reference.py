#!/usr/bin/env python3
"""Writes formula_reference.txt: formulas over exact matrices and their
results, computed with SymPy from the mathematics of each formula written out
by hand (not from this program's parser), as exact fractions.

Run from anywhere: /usr/bin/python3 tests/formula_reference.py
The output is committed; tst_formula_evaluation reads it.

Format, one item per line:
  matrix R C NAME     a matrix of R rows and C columns (the rest of the line
                      is its name), then R lines
  row X1 .. XC        its elements, fractions p/q or integers, top row first
  case NAME           a formula case:
  formula TEXT        the formula line (decimal separator ",")
  result R C          the expected exact result, then R row lines
  end
"""

import os

from sympy import Matrix, Rational, eye, zeros

R = Rational

MATRICES = {
    "A": Matrix([[2, -1, R(1, 2)], [R(1, 3), 3, 1], [0, 1, 4]]),
    "B": Matrix([[1, 2, 0], [R(-1, 2), 0, 3], [2, 1, 1]]),
    "S": Matrix([[1, 2, 3], [2, 4, 6], [1, 0, 1]]),   # rank 2
    "b": Matrix([[1], [R(-2, 3)], [3]]),
    # names as the language writes them
    "Матрица": Matrix([[R(1, 7), 0], [0, R(-7, 2)]]),
    "x y": Matrix([[1, 2], [3, 4]]),
}


def charpoly_row(m):
    return Matrix([m.charpoly().all_coeffs()])


def nullspace(m):
    return Matrix.hstack(*m.nullspace())


A, B, S, b = (MATRICES[k] for k in "ABSb")
M, XY = MATRICES["Матрица"], MATRICES["x y"]

# (name, formula, the same mathematics in SymPy)
CASES = [
    ("product, transpose and inverse", "C = A*B' + 2*inv(A)", lambda: A * B.T + 2 * A.inv()),
    ("unary minus under power", "C = -A^2 + A^-1", lambda: -(A ** 2) + A.inv()),
    ("power to the right", "C = A^2^2 - (A^2)^2 + A^3^2", lambda: A ** 4 - (A ** 2) ** 2 + A ** 9),
    ("transpose of a power", "C = A^2' - A'^2 + (A*B)'", lambda: (A ** 2).T - (A.T) ** 2 + (A * B).T),
    ("chain of products", "C = A*B*A - A*(B*A)", lambda: A * B * A - A * (B * A)),
    ("differences to the left", "C = A - B - A", lambda: A - B - A),
    ("division by numbers", "C = (A - B)/3/-2", lambda: (A - B) / 3 / -2),
    ("decimals with both separators", "C = 0,1*A + 2.5*B", lambda: R(1, 10) * A + R(5, 2) * B),
    ("exponent in a number", "C = 1,5e-2*A", lambda: R(15, 1000) * A),
    ("solve", "x = solve(A; b)", lambda: A.solve(b)),
    ("solve against inverse", "X = solve(A; B) - inv(A)*B", lambda: zeros(3, 3)),
    ("det and trace as numbers", "C = det(A)*B - tr(B)*E(3)", lambda: A.det() * B - B.trace() * eye(3)),
    ("1x1 on the right", "C = B*det(A)/tr(A)", lambda: B * A.det() / A.trace()),
    ("cofactors transposed are the adjugate", "C = adj(A)'", lambda: A.adjugate()),
    ("adjugate over determinant", "C = adj(A)'/det(A) - inv(A)", lambda: zeros(3, 3)),
    ("rank", "r = rank(S) + rank(A)*E(1)", lambda: Matrix([[S.rank() + A.rank()]])),
    ("rref", "R = rref(S)", lambda: S.rref()[0]),
    ("rref of a product", "R = rref(A*S')", lambda: (A * S.T).rref()[0]),
    ("kernel", "K = null(S)", lambda: nullspace(S)),
    ("characteristic polynomial", "p = charpoly(A)", lambda: charpoly_row(A)),
    ("zero and identity", "Z = O(2; 3) + E(2)*O(2; 3) + 0*O(2;3)", lambda: zeros(2, 3)),
    ("numbers alone", "n = 2^10 - 3/4*(1 - 1/3)", lambda: Matrix([[R(2) ** 10 - R(3, 4) * (1 - R(1, 3))]])),
    ("negative power", "C = A^-2*A^2", lambda: eye(3)),
    ("cyrillic and quoted names", "«Ответ» = Матрица*«x y» - «x y»'", lambda: M * XY - XY.T),
    ("typographic signs", "C = A·B − 2×A", lambda: A * B - 2 * A),
]


def fraction(x):
    x = R(x)
    return str(x.p) if x.q == 1 else "%d/%d" % (x.p, x.q)


def write_matrix(out, m):
    for i in range(m.rows):
        out.write("row " + " ".join(fraction(m[i, j]) for j in range(m.cols)) + "\n")


def write(path):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for name, m in MATRICES.items():
            out.write("matrix %d %d %s\n" % (m.rows, m.cols, name))
            write_matrix(out, m)
        for name, formula, compute in CASES:
            m = Matrix(compute())
            out.write("case %s\nformula %s\nresult %d %d\n" % (name, formula, m.rows, m.cols))
            write_matrix(out, m)
            out.write("end\n")


if __name__ == "__main__":
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "formula_reference.txt"))

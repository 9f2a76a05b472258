#!/usr/bin/python3
"""Makes the test data of the matrix readers and writers in tests/data/exchange.

Run by hand, never by the tests (./test needs neither Python nor Calc):

    /usr/bin/python3 tests/make_exchange_data.py BUILD_FOLDER

It needs NumPy and SciPy (Debian's python3-numpy, python3-scipy) and
LibreOffice Calc (libreoffice-calc-nogui) as `soffice`, and the samples tool
BUILD_FOLDER/tests/exchange_samples (target exchange_samples).

What it writes:
- files as the tools users have write them: numpy.save (several dtypes, both
  orders, big-endian, format versions 2 and 3, and arrays the reader must
  refuse), scipy.io.mmwrite (array and coordinate, symmetric, skew-symmetric,
  integer, pattern, complex), numpy.savetxt with ';' and ',', and Calc's own
  CSV (semicolon and comma filters, as shown and not) and clipboard HTML
  (Calc's HTML export, which is what it puts on the clipboard as text/html),
  made with a Russian locale from calc_sheet.fods;
- expected.txt: for each file, the separator to read it with, what it must
  give (matrix, skip: a header to skip first, refusal) and the doubles by
  rows as 16 hex digits of their bits, as NumPy and SciPy read them (Calc's
  files by an independent reading with Python's Decimal);
- written/: our own writers' files (from exchange_samples), and
  way_back.txt: whether numpy.loadtxt, numpy.load and scipy.io.mmread read
  them to the same doubles, and what Calc makes of our clipboard HTML.
"""

import decimal
import fractions
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np
import scipy.io
import scipy.sparse

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data", "exchange")
EXPECTED = []


def bits(value):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", float(value)))[0]


def expect(name, separator, kind, rows):
    rows = [list(map(float, row)) for row in rows]
    cols = len(rows[0]) if rows else 0
    line = "%s %s %s %d %d" % (name, separator, kind, len(rows), cols)
    if rows:
        line += " " + " ".join(bits(v) for row in rows for v in row)
    EXPECTED.append(line)


def as_rows(array):
    array = np.asarray(array, dtype=np.float64)
    if array.ndim == 0:
        return [[array.item()]]
    if array.ndim == 1:
        return [[v] for v in array]
    return array.tolist()


def path(name):
    return os.path.join(DATA, name)


def npy_files():
    a = np.array([[0.1, 1 / 3, -1e6, 2.0 ** 53],
                  [1e-300, -0.0, 1.5e20, 123.456],
                  [5e-324, -2.5, np.inf, np.nan]])
    arrays = {
        "f8_c.npy": a,
        "f8_fortran.npy": np.asfortranarray(a),
        "f8_big.npy": a.astype(">f8"),
        "f4.npy": np.array([[0.1, -2.5, 3e38], [1e-40, 7, -0.0]], dtype=np.float32),
        "f4_big_fortran.npy": np.asfortranarray(np.array([[0.1, 2], [3, -4.75]], dtype=">f4")),
        "f2.npy": np.array([[0.1, 65504, -2, 6e-8]], dtype=np.float16),
        "i8.npy": np.array([[-2 ** 63, 2 ** 53 + 1, 0], [1, -1, 2 ** 62 + 1]], dtype=np.int64),
        "i4_fortran.npy": np.asfortranarray(np.array([[1, -2], [3, 2 ** 31 - 1], [-2 ** 31, 6]], dtype=np.int32)),
        "i4_big.npy": np.array([[1, -2, 70000]], dtype=">i4"),
        "i2.npy": np.array([[-32768, 32767]], dtype=np.int16),
        "i1.npy": np.array([[-128, 127]], dtype=np.int8),
        "u1.npy": np.array([[0, 255]], dtype=np.uint8),
        "u2_big.npy": np.array([[65535, 1]], dtype=">u2"),
        "u4.npy": np.array([[4294967295, 0]], dtype=np.uint32),
        "u8.npy": np.array([[2 ** 64 - 1, 2 ** 53 + 1]], dtype=np.uint64),
        "bool.npy": np.array([[True, False], [False, True]]),
        "vector.npy": np.array([1.5, -2, 3, 4]),
        "scalar.npy": np.array(2.75),
    }
    for name, array in arrays.items():
        np.save(path(name), array)
        back = np.load(path(name))
        expect(name, ",", "matrix", as_rows(back))
    for version in [(2, 0), (3, 0)]:
        name = "f8_v%d.npy" % version[0]
        with open(path(name), "wb") as f:
            np.lib.format.write_array(f, a, version=version)
        expect(name, ",", "matrix", as_rows(np.load(path(name))))
    refused = {
        "complex.npy": np.array([[1 + 2j, 3]]),
        "object.npy": np.array([[1, "a"]], dtype=object),
        "cube.npy": np.zeros((2, 2, 2)),
        "strings.npy": np.array([["1", "2"]]),
        "structured.npy": np.array([(1, 2.0)], dtype=[("a", "<i4"), ("b", "<f8")]),
    }
    for name, array in refused.items():
        np.save(path(name), array, allow_pickle=True)
        expect(name, ",", "refusal", [])


def mtx_files():
    dense = np.array([[0.1, 1 / 3, -1e6, 2.0 ** 53], [1e-300, -0.0, 1.5e20, 123.456], [5e-324, -2.5, 7, 0]])
    symmetric = np.array([[2.0, -1, 0], [-1, 2, 0.5], [0, 0.5, 1 / 3]])
    skew = np.array([[0.0, 1.5, -2], [-1.5, 0, 3], [2, -3, 0]])
    files = {
        "mm_array.mtx": (dense, {}),
        "mm_coordinate.mtx": (scipy.sparse.coo_matrix(dense), {}),
        "mm_symmetric.mtx": (scipy.sparse.coo_matrix(symmetric), {"symmetry": "symmetric"}),
        "mm_symmetric_array.mtx": (symmetric, {"symmetry": "symmetric"}),
        "mm_skew.mtx": (scipy.sparse.coo_matrix(skew), {"symmetry": "skew-symmetric"}),
        "mm_integer.mtx": (scipy.sparse.coo_matrix(np.array([[1, 0, -7], [0, 2 ** 40, 0]])), {"field": "integer"}),
        "mm_pattern.mtx": (scipy.sparse.coo_matrix(np.array([[1, 0], [0, 1], [1, 1]])), {"field": "pattern"}),
    }
    for name, (matrix, options) in files.items():
        scipy.io.mmwrite(path(name), matrix, **options)
        back = scipy.io.mmread(path(name))
        expect(name, ",", "matrix", as_rows(back.toarray() if scipy.sparse.issparse(back) else back))
    scipy.io.mmwrite(path("mm_complex.mtx"), np.array([[1 + 1j, 2]]))
    expect("mm_complex.mtx", ",", "refusal", [])


def savetxt_files():
    rng = np.random.default_rng(28)
    a = rng.normal(size=(5, 4)) * 10.0 ** rng.integers(-5, 6, size=(5, 4))
    for name, delimiter in [("savetxt_semicolon.csv", ";"), ("savetxt_comma.csv", ",")]:
        np.savetxt(path(name), a, delimiter=delimiter)
        back = np.loadtxt(path(name), delimiter=delimiter)
        for separator in ",.":
            expect(name, separator, "matrix", as_rows(back))


def calc_number(field):
    """A field as Calc writes it, read with Decimal: no-break spaces between
    digit groups, either decimal mark, a percent sign."""
    text = field.strip('"').replace("\u00a0", "").replace(",", ".")
    scale = decimal.Decimal(1)
    if text.endswith("%"):
        text, scale = text[:-1], decimal.Decimal("0.01")
    return float(decimal.Decimal(text) * scale)


def soffice(arguments, folder):
    environment = dict(os.environ, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8")
    subprocess.run(["soffice", "--headless"] + arguments + ["--outdir", folder], check=True, env=environment,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


def calc_files():
    sheet = path("calc_sheet.fods")
    with tempfile.TemporaryDirectory() as work:
        filters = {
            "calc_semicolon.csv": "59,34,76,1,,1049,false,true,true",
            "calc_comma.csv": "44,34,76,1,,1049,false,true,true",
            "calc_semicolon_values.csv": "59,34,76,1,,1049,false,true,false",
        }
        for name, options in filters.items():
            soffice(["--convert-to", "csv:Text - txt - csv (StarCalc):" + options, sheet], work)
            shutil.copy(os.path.join(work, "calc_sheet.csv"), path(name))
            delimiter = ";" if "semicolon" in name else ","
            import csv
            with open(path(name), encoding="utf-8", newline="") as f:
                rows = list(csv.reader(f, delimiter=delimiter))
            expect(name, ",", "skip", [[calc_number(v) for v in row] for row in rows[1:]])
        soffice(["--convert-to", "html:HTML (StarCalc)", sheet], work)
        shutil.copy(os.path.join(work, "calc_sheet.html"), path("calc_ru.html"))
    import html.parser

    class Values(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.rows = []

        def handle_starttag(self, tag, attrs):
            if tag == "tr":
                self.rows.append([])
            elif tag == "td":
                self.rows[-1].append(dict(attrs).get("sdval"))

    parser = Values()
    with open(path("calc_ru.html"), encoding="utf-8") as f:
        parser.feed(f.read())
    expect("calc_ru.html", ",", "skip", [[calc_number(v) for v in row] for row in parser.rows[1:]])


SAMPLE_PLAIN = [[0.1, 1 / 3, -1000000.0, 9007199254740992.0],
                [1e-300, -0.0, 1.5e20, 123.456],
                [5e-324, -2.5, 6.02214076e23, 0.000123]]
SAMPLE_EXACT = [[fractions.Fraction(1, 3), fractions.Fraction(-13, 9), fractions.Fraction(1, 10)],
                [fractions.Fraction(5), fractions.Fraction(-1, 1000000), fractions.Fraction(22, 7)]]


def verdict(name, how, got, want):
    got = as_rows(got)
    if len(got) != len(want) or any(len(g) != len(w) for g, w in zip(got, want)):
        return "%s %s: DIFFERENT SIZE" % (name, how)
    bad = [(i, j) for i, row in enumerate(want) for j, v in enumerate(row) if bits(got[i][j]) != bits(v)]
    count = sum(len(row) for row in want)
    if bad:
        return "%s %s: DIFFERENT at %s" % (name, how, bad)
    return "%s %s: %d of %d doubles the same" % (name, how, count, count)


def way_back(build):
    folder = path("written")
    os.makedirs(folder, exist_ok=True)
    subprocess.run([os.path.join(build, "tests", "exchange_samples"), folder], check=True)
    comma = lambda s: float((s.decode() if isinstance(s, bytes) else s).replace(",", "."))
    exact = [[float(v) for v in row] for row in SAMPLE_EXACT]
    lines = [
        verdict("written_comma.csv", "numpy.loadtxt(delimiter=';', decimal comma)",
                np.loadtxt(os.path.join(folder, "written_comma.csv"), delimiter=";", converters=comma), SAMPLE_PLAIN),
        verdict("written_period.csv", "numpy.loadtxt(delimiter=',')",
                np.loadtxt(os.path.join(folder, "written_period.csv"), delimiter=","), SAMPLE_PLAIN),
        verdict("written.tsv", "numpy.loadtxt(delimiter='\\t')",
                np.loadtxt(os.path.join(folder, "written.tsv"), delimiter="\t"), SAMPLE_PLAIN),
        verdict("written.npy", "numpy.load", np.load(os.path.join(folder, "written.npy")), SAMPLE_PLAIN),
        verdict("written.mtx", "scipy.io.mmread", scipy.io.mmread(os.path.join(folder, "written.mtx")), SAMPLE_PLAIN),
        verdict("written_exact.npy", "numpy.load", np.load(os.path.join(folder, "written_exact.npy")), exact),
    ]
    with open(os.path.join(folder, "written_exact.csv"), encoding="utf-8") as f:
        got = [[fractions.Fraction(v) for v in line.strip().split(";")] for line in f if line.strip()]
    lines.append("written_exact.csv fractions.Fraction: " + ("the same fractions" if got == SAMPLE_EXACT
                                                              else "DIFFERENT FRACTIONS"))
    # Our clipboard HTML pasted into Calc: its cells' values, saved by Calc.
    with tempfile.TemporaryDirectory() as work:
        soffice(["--infilter=HTML (StarCalc)", "--convert-to", "fods", os.path.join(folder, "written_comma.html")], work)
        import re
        with open(os.path.join(work, "written_comma.fods"), encoding="utf-8") as f:
            values = [float(v) for v in re.findall(r'office:value-type="float" office:value="([^"]*)"', f.read())]
    want = [v for row in SAMPLE_PLAIN for v in row]
    close = [abs(g - w) <= 1e-14 * abs(w) or (w != 0 and abs(w) < 1e-307 and g == 0) for g, w in zip(values, want)]
    lines.append("written_comma.html LibreOffice Calc %s (HTML paste, saved as .fods): %d of %d cells numbers, %d of "
                 "them equal to 15 significant digits (Calc keeps 15)" % (
                     subprocess.run(["soffice", "--version"], capture_output=True, text=True).stdout.split()[1],
                     len(values), len(want), sum(close)))
    with open(path("way_back.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(DATA, exist_ok=True)
    npy_files()
    mtx_files()
    savetxt_files()
    calc_files()
    with open(path("expected.txt"), "w", encoding="utf-8") as f:
        f.write("# name separator kind rows cols doubles-by-rows-as-bits; made by tests/make_exchange_data.py\n")
        f.write("\n".join(EXPECTED) + "\n")
    way_back(sys.argv[1])


if __name__ == "__main__":
    main()

// The exact spectrum, the similar forms and the quadratic forms (spectra
// library) against SymPy (spectra_reference.py writes spectra_reference.txt)
// and against cases worked by hand. Every exact claim is checked exactly here,
// in FLINT's rationals and in Q(√d), apart from the library's code: A·v = λ·v,
// A·P = P·D, the spans of the eigenspaces.
#include <QTest>

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Decompositions.h"
#include "EngineTestSupport.h"
#include "FloatingSpectrumNote.h"
#include "QuadraticForms.h"
#include "SimilarForms.h"
#include "Spectrum.h"

namespace {

// ---- Exact arithmetic of the test's own ------------------------------------

struct TQ {
    // A FLINT rational that must be initialised before use and cleared after, so the wrapper can
    // be copied and kept in std::vector.
    fmpq_t v;
    TQ() { fmpq_init(v); }
    // The copy is initialised first, since fmpq_set needs an initialised target.
    TQ(const TQ& o)
    {
        fmpq_init(v);
        fmpq_set(v, o.v);
    }
    TQ& operator=(const TQ& o)
    {
        fmpq_set(v, o.v);
        return *this;
    }
    ~TQ() { fmpq_clear(v); }
};

// Builds "numerator/denominator" and parses it in base 10; a parse failure stops the run.
// Canonicalising removes common factors and moves the sign up, so "6/-4" becomes -3/2.
TQ Rat(const TFraction& f)
{
    TQ q;
    const std::string text = f.Numerator + "/" + f.Denominator;
    if (fmpq_set_str(q.v, text.c_str(), 10) != 0)
        qFatal("bad fraction %s", text.c_str());
    fmpq_canonicalise(q.v);
    return q;
}
TQ Rat(const QString& text) { return Rat(*ParseFraction(text.toStdString())); }

// a + b√d.
struct TSurd {
    // The value a + b√d; d is not stored but passed to each operation.
    TQ a, b;
};

// (a + b√d)(c + e√d) = (ac + bed) + (ae + bc)√d; with d = 2, (1 + √2)(1 + √2) = 3 + 2√2.
TSurd Mul(const TSurd& x, const TSurd& y, long d)
{
    TSurd r;
    TQ t;
    fmpq_mul(r.a.v, x.a.v, y.a.v);
    fmpq_mul(t.v, x.b.v, y.b.v);
    fmpq_mul_si(t.v, t.v, d);
    fmpq_add(r.a.v, r.a.v, t.v);
    fmpq_mul(r.b.v, x.a.v, y.b.v);
    fmpq_mul(t.v, x.b.v, y.a.v);
    fmpq_add(r.b.v, r.b.v, t.v);
    return r;
}
TSurd Sub(const TSurd& x, const TSurd& y)
{
    TSurd r;
    fmpq_sub(r.a.v, x.a.v, y.a.v);
    fmpq_sub(r.b.v, x.b.v, y.b.v);
    return r;
}
bool IsZero(const TSurd& x) { return fmpq_is_zero(x.a.v) && fmpq_is_zero(x.b.v); }
// Multiplies the conjugate by 1/norm: 1/(a + b√d) = (a − b√d)/(a² − db²). With d = 2 and x = 1 +
// √2 the norm is −1 and the result −1 + √2. With d = 1 and b = 0 it is simply 1/a.
TSurd Inverse(const TSurd& x, long d)
{
    TSurd r;
    TQ norm, t;
    fmpq_mul(norm.v, x.a.v, x.a.v);
    fmpq_mul(t.v, x.b.v, x.b.v);
    fmpq_mul_si(t.v, t.v, d);
    fmpq_sub(norm.v, norm.v, t.v);
    fmpq_div(r.a.v, x.a.v, norm.v);
    fmpq_div(r.b.v, x.b.v, norm.v);
    fmpq_neg(r.b.v, r.b.v);
    return r;
}
TSurd Surd(const TQuadraticNumber& x) { return {Rat(x.A), Rat(x.B)}; }
// A rational with a zero √ part.
TSurd Rational(const TQ& q) { return {q, TQ()}; }

using TSurdVector = std::vector<TSurd>;

// The rank of vectors over Q(√d) by elimination (d = 1 for rationals, where
// the b parts stay 0).
int Rank(std::vector<TSurdVector> rows, long d)
{
    // Rows are taken by value, so the caller's vectors stay as they were. Column by column, the
    // first nonzero entry at or below the current rank row becomes the pivot and is cleared out of
    // every row below it; the rank is the number of pivots found.
    int rank = 0;
    const size_t n = rows.empty() ? 0 : rows[0].size();
    // Stops early once every row holds a pivot.
    for (size_t col = 0; col < n && rank < int(rows.size()); ++col) {
        size_t pivot = size_t(rank);
        while (pivot < rows.size() && IsZero(rows[pivot][col]))
            ++pivot;
        // A column with no nonzero entry left adds nothing to the rank.
        if (pivot == rows.size())
            continue;
        std::swap(rows[pivot], rows[size_t(rank)]);
        const TSurd inverse = Inverse(rows[size_t(rank)][col], d);
        for (size_t r = size_t(rank) + 1; r < rows.size(); ++r) {
            // The factor is the entry over the pivot, so subtracting factor times the pivot row
            // zeroes that entry.
            const TSurd factor = Mul(rows[r][col], inverse, d);
            for (size_t c = 0; c < n; ++c)
                rows[r][c] = Sub(rows[r][c], Mul(factor, rows[size_t(rank)][c], d));
        }
        ++rank;
    }
    return rank;
}

// Whether A·v = λ·v exactly, A rational by rows.
bool IsEigenvector(const std::vector<std::vector<TQ>>& a, const TSurd& lambda, const TSurdVector& v, long d)
{
    // For each row, λ·v_r − Σ a_rc·v_c must be exactly zero; v needs as many components as a has
    // rows.
    for (size_t r = 0; r < a.size(); ++r) {
        TSurd sum = Mul(lambda, v[r], d);
        for (size_t c = 0; c < a.size(); ++c)
            sum = Sub(sum, Mul(Rational(a[r][c]), v[c], d));
        if (!IsZero(sum))
            return false;
    }
    return true;
}

std::vector<std::vector<TQ>> RowsOfExact(const TMatrix& m)
{
    // The outer index is the row here, while ExactElement takes the column first.
    std::vector<std::vector<TQ>> rows(size_t(m.Data.RowCount));
    for (int32_t r = 0; r < m.Data.RowCount; ++r)
        for (int32_t c = 0; c < m.Data.ColCount; ++c)
            rows[size_t(r)].push_back(Rat(m.ExactElement(c, r)));
    return rows;
}

// The numbers of a vector are coprime integers (a and b parts together).
bool CoprimeIntegers(const TSurdVector& v)
{
    // g starts at zero and gcd(0, x) = |x|, so it ends as the gcd of all numerators; an all-zero
    // vector leaves 0 and is not coprime.
    fmpz_t g;
    fmpz_init(g);
    bool whole = true;
    for (const TSurd& x : v)
        for (const TQ* part : {&x.a, &x.b}) {
            // Canonical rationals are integers exactly when the denominator is 1.
            whole = whole && fmpz_is_one(fmpq_denref(part->v));
            fmpz_gcd(g, g, fmpq_numref(part->v));
        }
    const bool coprime = fmpz_is_one(g);
    fmpz_clear(g);
    return whole && coprime;
}

// The factor's coefficients made primitive integers: "−2,−5,1".
QString Primitive(const std::vector<TFraction>& monic)
{
    // Clears denominators with their lcm, then divides by the numerators' gcd, keeping signs: −1/2
    // and 1 become −1 and 2, printed "-1,2".
    fmpz_t lcm, g;
    fmpz_init_set_ui(lcm, 1);
    fmpz_init(g);
    std::vector<TQ> c;
    for (const TFraction& f : monic) {
        c.push_back(Rat(f));
        fmpz_lcm(lcm, lcm, fmpq_denref(c.back().v));
    }
    for (TQ& q : c) {
        fmpq_mul_fmpz(q.v, q.v, lcm);
        fmpz_gcd(g, g, fmpq_numref(q.v));
    }
    QStringList out;
    for (TQ& q : c) {
        fmpz_divexact(fmpq_numref(q.v), fmpq_numref(q.v), g);
        // fmpz_get_str allocates the text, which is freed with flint_free after copying.
        char* s = fmpz_get_str(nullptr, 10, fmpq_numref(q.v));
        out << s;
        flint_free(s);
    }
    fmpz_clear(lcm);
    fmpz_clear(g);
    return out.join(',');
}

QString Text(const TFraction& f) { return ::Q(FractionText(f)); }
// FLINT's canonical "p/q", or "p" for an integer, with an ASCII minus: the form the reference file
// uses, since values are compared as text.
QString Text(const TQ& q)
{
    char* s = fmpq_get_str(nullptr, 10, q.v);
    const QString out = s;
    flint_free(s);
    return out;
}

// ---- The reference file ----------------------------------------------------

struct TRefEigen {
    // Kind is "rational", "quadratic" or "other"; Minpoly is compared with Primitive's output; M
    // and G are the algebraic and geometric multiplicities.
    QString Kind, Minpoly;
    int M = 0, G = 0;
    // Floating approximation used to pair this eigenvalue with the library's nearest one.
    double Re = 0, Im = 0;
    QString Value;                 // rational
    QString SurdA, SurdB;          // quadratic
    // d of the √ part, read only from a "surd" line.
    long D = 1;
    // One list of components per basis vector, each "a" or "a:b".
    std::vector<QStringList> Vectors;
};

struct TRefCase {
    QString Kind;                  // case, sylvester, gram
    QString Name;
    // Cols differs from Rows only for gram cases.
    int Rows = 0, Cols = 0;
    QStringList MatrixRows;        // "1 2; 3 4" pieces
    QStringList Charpoly;
    std::vector<TRefEigen> Eigen;
    QStringList Diagonalize;       // yes d1 .. / no WHY
    QStringList Jordan;            // "λ:k" sorted, empty when not given
    QStringList Minors;
    QString Verdict;
    std::vector<QStringList> Orthogonal, Orthonormal;   // by rows
};

const std::vector<TRefCase>& Reference()
{
    // Parsed once on first use and shared by every test function. Each "end" appends a copy of the
    // current case; "value", "surd" and "vector" lines attach to the last "eigen" line, so they
    // must follow one.
    static const std::vector<TRefCase> cases = [] {
        std::vector<TRefCase> out;
        QFile file(QFINDTESTDATA("spectra_reference.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("spectra_reference.txt not found");
        QTextStream in(&file);
        TRefCase current;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith('#') || line.isEmpty())
                continue;
            // Fields are split on runs of spaces; the first is the key.
            QStringList f = line.split(' ', Qt::SkipEmptyParts);
            const QString key = f.takeFirst();
            if (key == "case" || key == "sylvester" || key == "gram") {
                current = TRefCase();
                current.Kind = key;
                current.Name = f[0];
                current.Rows = f[1].toInt();
                // Only gram headers carry a column count; the other kinds are square.
                current.Cols = key == "gram" ? f[2].toInt() : current.Rows;
            } else if (key == "row") {
                current.MatrixRows << f.join(' ');
            } else if (key == "charpoly") {
                current.Charpoly = f;
            } else if (key == "eigen") {
                TRefEigen e;
                e.Kind = f[0];
                e.Minpoly = f[1];
                e.M = f[2].toInt();
                e.G = f[3].toInt();
                e.Re = f[4].toDouble();
                e.Im = f[5].toDouble();
                current.Eigen.push_back(e);
            } else if (key == "value") {
                current.Eigen.back().Value = f[0];
            } else if (key == "surd") {
                current.Eigen.back().SurdA = f[0];
                current.Eigen.back().SurdB = f[1];
                current.Eigen.back().D = f[2].toLong();
            } else if (key == "vector") {
                current.Eigen.back().Vectors.push_back(f);
            } else if (key == "diagonalize") {
                current.Diagonalize = f;
            } else if (key == "jordan") {
                current.Jordan = f;
            } else if (key == "minors") {
                current.Minors = f;
            } else if (key == "verdict") {
                current.Verdict = f[0];
            } else if (key == "orthogonal") {
                current.Orthogonal.push_back(f);
            } else if (key == "orthonormal") {
                current.Orthonormal.push_back(f);
            } else if (key == "end") {
                out.push_back(current);
            } else {
                // Any unknown key stops the whole run, so the file and this parser must change
                // together.
                qFatal("spectra_reference.txt: unknown line %s", qPrintable(line));
            }
        }
        return out;
    }();
    return cases;
}

// A linear search by kind and name; qFatal ends the program, so nothing is returned after it.
const TRefCase& Find(const QString& kind, const QString& name)
{
    for (const TRefCase& c : Reference())
        if (c.Kind == kind && c.Name == name)
            return c;
    qFatal("no reference %s %s", qPrintable(kind), qPrintable(name));
}

// Rows are joined with "; " into the text ExactByRows reads, e.g. "1 2; 3 4".
TMatrix MatrixOf(const TRefCase& c) { return ExactByRows(c.MatrixRows.join("; ").toStdString()); }

// "a:b" means a + b√d; a lone "a" has a zero √ part.
TSurdVector ReferenceVector(const QStringList& components)
{
    TSurdVector v;
    for (const QString& x : components) {
        const QStringList parts = x.split(':');
        v.push_back({Rat(parts[0]), parts.size() > 1 ? Rat(parts[1]) : TQ()});
    }
    return v;
}

TSurdVector SurdVector(const std::vector<TQuadraticNumber>& v)
{
    TSurdVector out;
    for (const auto& x : v)
        out.push_back(Surd(x));
    return out;
}

// The Jordan blocks of an exact J ("λ:k", sorted like the reference).
QStringList Blocks(const TMatrix& j)
{
    // Walks the diagonal; a block grows while the entry just above the next diagonal entry is
    // exactly 1. Diagonal 2, 2, 3 with a 1 between the first two gives "2:2" and "3:1".
    std::vector<std::pair<TQ, int>> blocks;
    const int32_t n = j.Data.ColCount;
    for (int32_t k = 0; k < n;) {
        int size = 1;
        while (k + size < n && j.ExactElement(k + size, k + size - 1) == TFraction{"1", "1"})
            ++size;
        blocks.push_back({Rat(j.ExactElement(k, k)), size});
        k += size;
    }
    // Sorted by value, then by size, so blocks of equal eigenvalues are in ascending size as in
    // the reference.
    std::sort(blocks.begin(), blocks.end(), [](const auto& x, const auto& y) {
        const int c = fmpq_cmp(x.first.v, y.first.v);
        return c != 0 ? c < 0 : x.second < y.second;
    });
    QStringList out;
    for (const auto& [value, size] : blocks)
        out << QString("%1:%2").arg(Text(value)).arg(size);
    return out;
}

// X·Y exactly, both exact.
QString Product(const TMatrix& x, const TMatrix& y)
{
    // Product is called on a non-const copy of x; an empty product is shown as "none", so a failed
    // product cannot compare equal to a matrix.
    TMatrix left;
    left.Assign(x, false, false);
    const auto p = left.Product(y, false);
    return p ? ::Q(ExactText(*p)) : QString("none");
}

// L·J·L⁻¹ for J = diag(2, 3, …, n + 1), the first two 2 in one Jordan block
// when `defective`, and L with ones below its diagonal: a full integer
// matrix whose spectrum is J's, by rows.
QString HiddenSpectrum(int n, bool defective)
{
    // For n = 3, J is diag(2, 3, 4), or diag(2, 2, 3) with the two 2s joined when defective.
    TMatrix j, l;
    j.SetSize(n, n);
    l.SetSize(n, n);
    for (int k = 0; k < n; ++k) {
        // In the defective case k = 0 gives 2 and each later k gives k + 1, so the diagonal is 2,
        // 2, 3, …, n.
        j.Data.Items[size_t(k)][size_t(k)] = defective && k == 0 ? 2 : k + 2 - (defective ? 1 : 0);
        l.Data.Items[size_t(k)][size_t(k)] = 1;
        // Data.Items is indexed column first: column k − 1, row k is just below the diagonal.
        if (k > 0)
            l.Data.Items[size_t(k - 1)][size_t(k)] = 1;
    }
    // Column 1, row 0: the 1 above the diagonal joining the two 2s.
    if (defective)
        j.Data.Items[1][0] = 1;
    j.MakeExact();
    l.MakeExact();
    // L is integer with unit diagonal, so its inverse is integer too, and L·J·L⁻¹ is a full
    // integer matrix.
    return ::Q(ExactText(*l.Product(j, false)->Product(*l.Inverse(false), false)));
}

TMatrix Rotation(double t)
{
    // Rotation by t; at t = 1e-16 the cosine is exactly 1 in doubles.
    return ByRows({{std::cos(t), -std::sin(t)}, {std::sin(t), std::cos(t)}});
}

} // namespace

// Reference cases come from the file, one data row each; the remaining tests are worked by hand.
class TstSpectra : public QObject {
    Q_OBJECT

private slots:
    void reference_data();
    void reference();
    void sylvesterReference_data();
    void sylvesterReference();
    void gramReference_data();
    void gramReference();
    void studentTexts_data();
    void studentTexts();
    void numberTexts_data();
    void numberTexts();
    void readingLine();
    void tinyRotationIsComplex();
    void clusteredCubic();
    void approximateVectors();
    void refusals_data();
    void refusals();
    void sylvesterByHand_data();
    void sylvesterByHand();
    void gramSchmidtByHand();
    void unresolved_data();
    void unresolved();
};

// One row for each "case" entry, named after it.
void TstSpectra::reference_data()
{
    QTest::addColumn<QString>("name");
    for (const TRefCase& c : Reference())
        if (c.Kind == "case")
            QTest::newRow(qPrintable(c.Name)) << c.Name;
}

void TstSpectra::reference()
{
    QFETCH(QString, name);
    const TRefCase& ref = Find("case", name);
    TMatrix a = MatrixOf(ref);
    const auto rowsA = RowsOfExact(a);
    // An empty result means refusal, with the reason in ErrorText.
    const auto s = ExactSpectrum(a);
    QVERIFY2(s, a.ErrorText.c_str());
    QVERIFY(s->Reading.Empty());

    QStringList charpoly;
    for (const TFraction& c : s->CharacteristicPolynomial)
        charpoly << Text(c);
    QCOMPARE(charpoly, ref.Charpoly);

    // Each reference eigenvalue is one of ours: the same minimal polynomial,
    // the nearest value.
    QCOMPARE(s->Eigenvalues.size(), ref.Eigen.size());
    // Marks our eigenvalues already paired, so two reference eigenvalues cannot take the same one.
    std::vector<bool> taken(s->Eigenvalues.size(), false);
    for (const TRefEigen& r : ref.Eigen) {
        int best = -1;
        double distance = std::numeric_limits<double>::infinity();
        for (size_t k = 0; k < s->Eigenvalues.size(); ++k) {
            const TEigenvalue& e = s->Eigenvalues[k];
            // Only eigenvalues of the same factor, in primitive integer form, are candidates.
            if (taken[k] || Primitive(s->Factors[size_t(e.Factor)].Coefficients) != r.Minpoly)
                continue;
            const double d = std::abs(std::complex<double>(e.Re - r.Re, e.Im - r.Im));
            if (d < distance) {
                distance = d;
                best = int(k);
            }
        }
        QVERIFY2(best >= 0, qPrintable(r.Minpoly));
        taken[size_t(best)] = true;
        const TEigenvalue& e = s->Eigenvalues[size_t(best)];
        // Relative tolerance 1e-14, scaled by |λ| but never below 1.
        QVERIFY2(distance <= 1e-14 * std::max(1.0, std::abs(std::complex<double>(r.Re, r.Im))),
                 qPrintable(QString("%1 %2 vs %3 %4").arg(e.Re, 0, 'g', 17).arg(e.Im).arg(r.Re).arg(r.Im)));
        QCOMPARE(e.Multiplicity, r.M);
        QCOMPARE(e.Geometric, r.G);
        // Both real or both not.
        QCOMPARE((r.Im == 0), (e.Im == 0));

        // No exact value: only the count of floating vectors is checked.
        if (r.Kind == "other") {
            QCOMPARE(e.Form, TEigenvalueForm::Approximate);
            QCOMPARE(int(e.ApproximateVectors.size()), r.G);
            continue;
        }
        // d = 1 turns the surd arithmetic into plain rational arithmetic.
        const long d = r.Kind == "quadratic" ? r.D : 1;
        TSurd lambda;
        if (r.Kind == "rational") {
            QCOMPARE(e.Form, TEigenvalueForm::Rational);
            QCOMPARE(Text(e.Exact.A), r.Value);
            // A rational eigenvalue has no √ part.
            QCOMPARE(e.Exact.B.Numerator, std::string("0"));
            lambda = Rational(Rat(r.Value));
            // The exact basis holds one column per independent eigenvector.
            QVERIFY(e.Basis && e.Basis->IsExact());
            QCOMPARE(e.Basis->Data.ColCount, r.G);
        } else {
            QCOMPARE(e.Form, TEigenvalueForm::Quadratic);
            QCOMPARE(Text(e.Exact.A), r.SurdA);
            QCOMPARE(Text(e.Exact.B), r.SurdB);
            QCOMPARE(::Q(e.Exact.D), QString::number(r.D));
            lambda = Surd(e.Exact);
        }
        // Our vectors: eigenvectors, coprime integers, the span of SymPy's.
        QCOMPARE(int(e.Vectors.size()), r.G);
        std::vector<TSurdVector> ours, both;
        for (const auto& v : e.Vectors) {
            ours.push_back(SurdVector(v));
            QVERIFY(IsEigenvector(rowsA, lambda, ours.back(), d));
            QVERIFY(CoprimeIntegers(ours.back()));
            if (r.Kind == "rational") {
                const auto first = std::find_if(ours.back().begin(), ours.back().end(),
                                                [](const TSurd& x) { return !IsZero(x); });
                // The first nonzero component is positive: the sign is normalised.
                QVERIFY(first != ours.back().end() && fmpq_sgn(first->a.v) > 0);
            }
        }
        both = ours;
        for (const QStringList& v : r.Vectors)
            both.push_back(ReferenceVector(v));
        // Rank G among our vectors means they are independent.
        QCOMPARE(Rank(ours, d), r.G);
        // Adding SymPy's vectors does not raise the rank, so both sets span the same eigenspace.
        QCOMPARE(Rank(both, d), r.G);
    }

    // Diagonal form.
    TMatrix copy = MatrixOf(ref);
    // A fresh copy, because Diagonalize takes its matrix by reference and writes its refusal
    // reason there.
    const auto diagonal = Diagonalize(copy);
    if (ref.Diagonalize[0] == "yes") {
        QVERIFY2(diagonal, copy.ErrorText.c_str());
        std::vector<TQ> values;
        // The diagonal is sorted ascending to match the values after "yes" in the reference.
        for (int32_t k = 0; k < ref.Rows; ++k)
            values.push_back(Rat(diagonal->Form.ExactElement(k, k)));
        std::sort(values.begin(), values.end(), [](const TQ& x, const TQ& y) { return fmpq_cmp(x.v, y.v) < 0; });
        QStringList shown;
        for (const TQ& q : values)
            shown << Text(q);
        QCOMPARE(shown, ref.Diagonalize.mid(1));
        // The exact A·P = P·D, with P nonsingular below, proves D is similar to A.
        QCOMPARE(Product(a, diagonal->P), Product(diagonal->P, diagonal->Form));
        TMatrix p;
        p.Assign(diagonal->P, false, false);
        QVERIFY(!p.ExactlySingular());
    } else {
        QVERIFY(!diagonal);
        const QString message = ::Q(copy.ErrorText);
        const QString why = ref.Diagonalize[1];
        // The reason word in the reference picks which refusal message is expected.
        if (why == "defective")
            QVERIFY2(message.contains("— матрица не диагонализируема."), qPrintable(message));
        else if (why == "complex")
            QVERIFY2(message.contains("комплексные: над вещественными числами"), qPrintable(message));
        else
            QVERIFY2(message.contains("иррациональны: над рациональными числами"), qPrintable(message));
    }

    // Jordan form.
    TMatrix other = MatrixOf(ref);
    const auto jordan = JordanForm(other);
    // A Jordan form must exist exactly when the reference lists blocks.
    QCOMPARE(bool(jordan), !ref.Jordan.isEmpty());
    if (jordan) {
        QCOMPARE(Blocks(jordan->Form), ref.Jordan);
        QCOMPARE(Product(a, jordan->P), Product(jordan->P, jordan->Form));
        TMatrix p;
        p.Assign(jordan->P, false, false);
        QVERIFY(!p.ExactlySingular());
        // Nothing but the diagonal and the 1s that join a block.
        for (int32_t r = 0; r < ref.Rows; ++r)
            for (int32_t c = 0; c < ref.Rows; ++c)
                if (c != r && c != r + 1)
                    QCOMPARE(Text(jordan->Form.ExactElement(c, r)), QString("0"));
    } else {
        QVERIFY(::Q(other.ErrorText).startsWith("Жорданова форма строится в рациональных числах"));
    }
}

void TstSpectra::sylvesterReference_data()
{
    QTest::addColumn<QString>("name");
    for (const TRefCase& c : Reference())
        if (c.Kind == "sylvester")
            QTest::newRow(qPrintable(c.Name)) << c.Name;
}

void TstSpectra::sylvesterReference()
{
    QFETCH(QString, name);
    const TRefCase& ref = Find("sylvester", name);
    TMatrix a = MatrixOf(ref);
    const auto s = SylvesterCriterion(a);
    QVERIFY2(s, a.ErrorText.c_str());
    QStringList minors;
    for (const TFraction& m : s->Minors)
        minors << Text(m);
    QCOMPARE(minors, ref.Minors);
    // The enum is mapped to the reference file's words.
    const QString verdict = s->Verdict == TDefiniteness::Positive ? "positive"
        : s->Verdict == TDefiniteness::Negative                   ? "negative"
                                                                  : "neither";
    QCOMPARE(verdict, ref.Verdict);
}

void TstSpectra::gramReference_data()
{
    QTest::addColumn<QString>("name");
    for (const TRefCase& c : Reference())
        if (c.Kind == "gram")
            QTest::newRow(qPrintable(c.Name)) << c.Name;
}

void TstSpectra::gramReference()
{
    QFETCH(QString, name);
    const TRefCase& ref = Find("gram", name);
    TMatrix a = MatrixOf(ref);
    const auto g = GramSchmidt(a);
    QVERIFY2(g, a.ErrorText.c_str());
    // Reads an exact matrix by rows as text, the way the reference stores the orthogonal and
    // orthonormal rows.
    auto rows = [](const TMatrix& m) {
        std::vector<QStringList> out;
        for (int32_t r = 0; r < m.Data.RowCount; ++r) {
            out.emplace_back();
            for (int32_t c = 0; c < m.Data.ColCount; ++c)
                out.back() << Text(m.ExactElement(c, r));
        }
        return out;
    };
    QVERIFY(g->Orthogonal.IsExact());
    QCOMPARE(rows(g->Orthogonal), ref.Orthogonal);
    // The normalised form must exist exactly when the reference gives one; it is absent when a
    // length is not rational.
    QCOMPARE(bool(g->Orthonormal), !ref.Orthonormal.empty());
    if (g->Orthonormal)
        QCOMPARE(rows(*g->Orthonormal), ref.Orthonormal);
}

// The matrices of the complaint, as a student writes the answers: the
// eigenvectors (1, −2), (1, 1); (0, 2, −1), (1, 0, 0), (0, 1, 2); the double
// eigenvalue 2 with its one eigenvector (1, 1).
void TstSpectra::studentTexts_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("vectors");
    QTest::newRow("[[4,1],[2,3]]") << "4 1; 2 3"
                                   << "Характеристический многочлен: det(λE − A) = λ² − 7λ + 10 = (λ − 2)(λ − 5)\n"
                                      "Собственные значения:\nλ = 2\nλ = 5"
                                   << "λ = 2: v = (1, −2)\nλ = 5: v = (1, 1)";
    QTest::newRow("[[2,0,0],[0,3,4],[0,4,9]]")
        << "2 0 0; 0 3 4; 0 4 9"
        << "Характеристический многочлен: det(λE − A) = λ³ − 14λ² + 35λ − 22 = (λ − 1)(λ − 2)(λ − 11)\n"
           "Собственные значения:\nλ = 1\nλ = 2\nλ = 11"
        << "λ = 1: v = (0, 2, −1)\nλ = 2: v = (1, 0, 0)\nλ = 11: v = (0, 1, 2)";
    QTest::newRow("[[1,1],[-1,3]]") << "1 1; -1 3"
                                    << "Характеристический многочлен: det(λE − A) = λ² − 4λ + 4 = (λ − 2)²\n"
                                       "Собственные значения:\nλ = 2 (кратность 2)"
                                    << "λ = 2 (алгебраическая кратность 2, геометрическая 1): v = (1, 1)";
    QTest::newRow("two vectors") << "2 0 0; 0 2 0; 0 0 3"
                                 << "Характеристический многочлен: det(λE − A) = λ³ − 7λ² + 16λ − 12 = (λ − 2)²(λ − 3)\n"
                                    "Собственные значения:\nλ = 2 (кратность 2)\nλ = 3"
                                 << "λ = 2 (кратность 2): v₁ = (1, 0, 0), v₂ = (0, 1, 0)\nλ = 3: v = (0, 0, 1)";
    // λ² − 4λ + 5, λ = 2 ± i; for 2 − i: (−1 + i)x + y = 0, y = (1 − i)x, the
    // free y made 2: x = 1 + i. The conjugate for 2 + i.
    QTest::newRow("2 ± i") << "1 1; -2 3"
                            << "Характеристический многочлен: det(λE − A) = λ² − 4λ + 5\nСобственные значения:\nλ = 2 ± i"
                            << "λ = 2 − i: v = (1 + i, 2)\nλ = 2 + i: v = (1 − i, 2)";
    // For (1 − √5)/2: x − λy = 0, y = 2, x = 2λ = 1 − √5.
    QTest::newRow("golden") << "1 1; 1 0"
                            << "Характеристический многочлен: det(λE − A) = λ² − λ − 1\nСобственные значения:\n"
                               "λ = (1 ± √5)/2"
                            << "λ = (1 − √5)/2: v = (1 − √5, 2)\nλ = (1 + √5)/2: v = (1 + √5, 2)";
}

void TstSpectra::studentTexts()
{
    QFETCH(QString, matrix);
    QFETCH(QString, values);
    QFETCH(QString, vectors);
    TMatrix a = ExactByRows(matrix.toStdString());
    a.MakePlain();   // a plain tile of whole numbers: nothing to note
    const auto s = ExactSpectrum(a);
    QVERIFY(s);
    // The second argument is the decimal separator used in the text.
    QCOMPARE(::Q(EigenvaluesText(*s, ',')), values);
    QCOMPARE(::Q(EigenvectorsText(*s, ',')), vectors);
}

void TstSpectra::numberTexts_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("pair");
    QTest::newRow("rational") << "3/2" << "0" << "1" << "3/2" << "3/2";
    QTest::newRow("negative") << "-5" << "0" << "1" << "−5" << "−5";
    QTest::newRow("2 + √3") << "2" << "1" << "3" << "2 + √3" << "2 ± √3";
    QTest::newRow("2 − √3") << "2" << "-1" << "3" << "2 − √3" << "2 ± √3";
    QTest::newRow("(1 + √5)/2") << "1/2" << "1/2" << "5" << "(1 + √5)/2" << "(1 ± √5)/2";
    QTest::newRow("(−1 − 3√5)/4") << "-1/4" << "-3/4" << "5" << "(−1 − 3√5)/4" << "(−1 ± 3√5)/4";
    QTest::newRow("√2") << "0" << "1" << "2" << "√2" << "±√2";
    QTest::newRow("−√2/2") << "0" << "-1/2" << "2" << "−√2/2" << "±√2/2";
    QTest::newRow("1 + 2i") << "1" << "2" << "-1" << "1 + 2i" << "1 ± 2i";
    QTest::newRow("−i") << "0" << "-1" << "-1" << "−i" << "±i";
    QTest::newRow("(−1 + i√3)/2") << "-1/2" << "1/2" << "-3" << "(−1 + i√3)/2" << "(−1 ± i√3)/2";
    QTest::newRow("1 − 2i√3/5") << "1" << "-2/5" << "-3" << "1 − 2i√3/5" << "1 ± 2i√3/5";
}

void TstSpectra::numberTexts()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, d);
    QFETCH(QString, one);
    QFETCH(QString, pair);
    // Built from the row's texts; d is kept as text in the number.
    const TQuadraticNumber x{*ParseFraction(a.toStdString()), *ParseFraction(b.toStdString()), d.toStdString()};
    QCOMPARE(::Q(QuadraticNumberText(x)), one);
    // The ± pair form is only checked for numbers with a √ part.
    if (b != "0")
        QCOMPARE(::Q(QuadraticPairText(x)), pair);
}

void TstSpectra::readingLine()
{
    // 0.1 0.2; 0.3 0.4 read as 1/10 1/5; 3/10 2/5: λ² − λ/2 − 1/50, λ = (5 ± √33)/20.
    TMatrix a = ByRows({{0.1, 0.2}, {0.3, 0.4}});
    const auto s = ExactSpectrum(a);
    QVERIFY(s);
    // The first line notes how the decimals were read; the comma and period versions differ only
    // in the decimal separator.
    const QStringList comma = ::Q(EigenvaluesText(*s, ',')).split('\n');
    QCOMPARE(comma.front(), QString("Числа матрицы прочитаны как дроби: 0,1 → 1/10, 0,2 → 1/5, 0,3 → 3/10 …"));
    QCOMPARE(comma.back(), QString("λ = (5 ± √33)/20"));
    const QStringList period = ::Q(EigenvectorsText(*s, '.')).split('\n');
    QCOMPARE(period.front(), QString("Числа матрицы прочитаны как дроби: 0.1 → 1/10, 0.2 → 1/5, 0.3 → 3/10 …"));
}

// cos t = 1 and sin t = 1e-16 in doubles: λ² − 2λ + 1 + s², s the simplest
// fraction of 1e-16, has the complex roots 1 ± s·i, never two real ones.
void TstSpectra::tinyRotationIsComplex()
{
    TMatrix a = Rotation(1e-16);
    // The entries are doubles, yet the exact spectrum still applies: they are read as fractions.
    QVERIFY(ExactSpectrumApplies(a));
    const auto s = ExactSpectrum(a);
    QVERIFY(s);
    QCOMPARE(s->Eigenvalues.size(), size_t(2));
    for (const TEigenvalue& e : s->Eigenvalues) {
        QCOMPARE(e.Form, TEigenvalueForm::Quadratic);
        QCOMPARE(e.Exact.D, std::string("-1"));
        QCOMPARE(e.Re, 1.0);
        QCOMPARE(std::fabs(e.Im), 1e-16);
    }
    QVERIFY(s->Eigenvalues[0].Im < 0 && s->Eigenvalues[1].Im > 0);
    TMatrix copy = Rotation(1e-16);
    QVERIFY(!Diagonalize(copy));
    QVERIFY(::Q(copy.ErrorText).contains("комплексные"));
}

// λ³ − 3λ² + 3λ − (1 + 2·10⁻⁶⁰) = (λ − 1)³ − 2·10⁻⁶⁰, irreducible: roots
// 1 + ∛2·10⁻²⁰·ω^k, closer than long double can tell apart. As doubles: 1, and
// 1 ± i·(√3/2)·∛2·10⁻²⁰.
void TstSpectra::clusteredCubic()
{
    // The companion matrix of λ³ − 3λ² + 3λ − 1; its corner at column 2, row 0 becomes 1 +
    // 2·10⁻⁶⁰, which makes the constant term −(1 + 2·10⁻⁶⁰).
    TMatrix a = ExactByRows("0 0 1; 1 0 -3; 0 1 3");
    a.SetExactElement(2, 0, *ParseFraction("1000000000000000000000000000000000000000000000000000000000002/"
                                           "1000000000000000000000000000000000000000000000000000000000000"));
    const auto s = ExactSpectrum(a);
    QVERIFY(s);
    QCOMPARE(s->Eigenvalues.size(), size_t(3));
    QCOMPARE(s->Eigenvalues[0].Form, TEigenvalueForm::Approximate);
    QCOMPARE(s->Eigenvalues[0].Re, 1.0);
    QCOMPARE(s->Eigenvalues[0].Im, 0.0);
    // The expected |Im| is about 0.866 · 1.26 · 10⁻²⁰ ≈ 1.09·10⁻²⁰, checked to a relative 10⁻¹⁴.
    const double im = std::sqrt(3.0) / 2 * std::cbrt(2.0) * 1e-20;
    for (int k = 1; k <= 2; ++k) {
        QCOMPARE(s->Eigenvalues[size_t(k)].Re, 1.0);
        QVERIFY(std::fabs(std::fabs(s->Eigenvalues[size_t(k)].Im) - im) <= 1e-14 * im);
    }
    // Of a conjugate pair, the one with negative imaginary part comes first, as in
    // tinyRotationIsComplex.
    QVERIFY(s->Eigenvalues[1].Im < 0 && s->Eigenvalues[2].Im > 0);
}

// The floating eigenvectors of the roots of higher factors: A·v ≈ λ·v.
void TstSpectra::approximateVectors()
{
    // Reference cases whose factors have degree above two, so no eigenvalue has an exact form.
    for (const char* name : {"cubic_one_real", "cubic_three_real", "quartic"}) {
        TMatrix a = MatrixOf(Find("case", name));
        const auto s = ExactSpectrum(a);
        QVERIFY(s);
        for (const TEigenvalue& e : s->Eigenvalues) {
            QCOMPARE(e.Form, TEigenvalueForm::Approximate);
            QCOMPARE(e.ApproximateVectors.size(), size_t(1));
            const auto& v = e.ApproximateVectors.front();
            const std::complex<double> lambda(e.Re, e.Im);
            double residual = 0, size = 0;
            for (int32_t r = 0; r < a.Data.RowCount; ++r) {
                // The r-th entry of A·v − λ·v; Items[c][r] is row r, column c.
                std::complex<double> sum = -lambda * v[size_t(r)];
                for (int32_t c = 0; c < a.Data.ColCount; ++c)
                    sum += a.Data.Items[size_t(c)][size_t(r)] * v[size_t(c)];
                residual = std::max(residual, std::abs(sum));
                size = std::max(size, std::abs(v[size_t(r)]));
            }
            // The largest residual must be within 10⁻¹² of the largest |v|.
            QVERIFY2(residual <= 1e-13 * size * 10, name);
        }
        const QString text = ::Q(EigenvectorsText(*s, ','));
        // One "approximately" mark is expected for each matrix row.
        QCOMPARE(int(text.count("(приближённо)")), a.Data.RowCount);
    }
}

void TstSpectra::refusals_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<double>("corner");
    QTest::addColumn<QString>("message");
    // One past the largest accepted size.
    const int over = kMaxExactSpectrumSize + 1;
    QTest::newRow("not square") << 2 << 3 << 1.0 << "Собственные значения и векторы существуют только для квадратных матриц!";
    QTest::newRow("empty") << 0 << 0 << 1.0 << "Матрица не содержит элементов!";
    QTest::newRow("21 x 21") << over << over << 1.0
                             << QString("Точные собственные значения находятся для матриц не больше %1 × %1.")
                                    .arg(kMaxExactSpectrumSize);
    QTest::newRow("infinity") << 2 << 2 << std::numeric_limits<double>::infinity()
                              << "Точное вычисление невозможно: среди элементов есть бесконечность или не-число!";
    QTest::newRow("NaN") << 2 << 2 << std::nan("")
                         << "Точное вычисление невозможно: среди элементов есть бесконечность или не-число!";
}

void TstSpectra::refusals()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(double, corner);
    QFETCH(QString, message);
    TMatrix a;
    // Init takes the column count first, then the row count.
    a.Init(cols, rows, 1);
    // An empty matrix has no corner to set.
    if (rows > 0 && cols > 0)
        a.Data.Items[0][0] = corner;
    QVERIFY(!ExactSpectrumApplies(a));
    QVERIFY(!ExactSpectrum(a));
    QCOMPARE(::Q(a.ErrorText), message);
    // The largest size is taken.
    TMatrix largest;
    // The limit itself is still accepted: the bound is inclusive.
    largest.Init(kMaxExactSpectrumSize, kMaxExactSpectrumSize, 1);
    QVERIFY(ExactSpectrumApplies(largest));
}

void TstSpectra::sylvesterByHand_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("text");
    // Δ₁ = 2, Δ₂ = 2·3 − 1 = 5.
    QTest::newRow("positive") << "2 1; 1 3"
                              << "Угловые миноры: Δ₁ = 2, Δ₂ = 5.\n"
                                 "Все угловые миноры положительны: квадратичная форма положительно определена.";
    // Δ₁ = −3, Δ₂ = 6 − 1 = 5, Δ₃ = −3·(8 − 1) − 1·(−4) = −17.
    QTest::newRow("negative") << "-3 1 0; 1 -2 1; 0 1 -4"
                              << "Угловые миноры: Δ₁ = −3, Δ₂ = 5, Δ₃ = −17.\n"
                                 "Знаки угловых миноров чередуются, начиная с минуса (Δ₁ < 0, Δ₂ > 0, …): "
                                 "квадратичная форма отрицательно определена.";
    // Δ₁ = 1 > 0 rules out negative, Δ₂ = 1 − 4 = −3 rules out positive.
    QTest::newRow("indefinite") << "1 2; 2 1"
                                << "Угловые миноры: Δ₁ = 1, Δ₂ = −3.\n"
                                   "Δ₁ = 1 > 0 исключает отрицательную определённость, Δ₂ = −3 < 0 — положительную: "
                                   "квадратичная форма не является знакоопределённой.";
    // Δ₁ = −1 < 0 rules out positive at once; Δ₂ = −1 − 4 = −5 < 0 rules out negative.
    QTest::newRow("negative first, then not") << "-1 2; 2 1"
                                              << "Угловые миноры: Δ₁ = −1, Δ₂ = −5.\n"
                                                 "Δ₁ = −1 < 0 исключает положительную определённость, Δ₂ = −5 < 0 — "
                                                 "отрицательную: квадратичная форма не является знакоопределённой.";
    // Δ₁ = 0 and Δ₂ = 0·0 − 1·1 = −1.
    QTest::newRow("zero first minor") << "0 1; 1 0"
                                      << "Угловые миноры: Δ₁ = 0, Δ₂ = −1.\n"
                                         "Δ₁ = 0 исключает и положительную, и отрицательную определённость: "
                                         "квадратичная форма не является знакоопределённой.";
    // The refusal names the first pair that breaks symmetry.
    QTest::newRow("not symmetric") << "1 2; 3 4"
                                   << "Матрица квадратичной формы должна быть симметричной, а здесь a₁₂ = 2, но a₂₁ = 3.";
}

void TstSpectra::sylvesterByHand()
{
    QFETCH(QString, matrix);
    QFETCH(QString, text);
    TMatrix a = ExactByRows(matrix.toStdString());
    const auto s = SylvesterCriterion(a);
    // When the criterion refuses, its error text is compared instead.
    QCOMPARE(s ? ::Q(SylvesterText(*s, ',')) : ::Q(a.ErrorText), text);
    if (s && s->Verdict == TDefiniteness::Neither)
        QCOMPARE(s->Deciding, std::max(s->NotPositiveAt, s->NotNegativeAt));
    // A plain 0.5 is read as 1/2 and said so.
    TMatrix plain = ByRows({{0.5, 0.25}, {0.25, 1}});
    const auto p = SylvesterCriterion(plain);
    QVERIFY(p);
    QCOMPARE(::Q(SylvesterText(*p, ',')).split('\n').front(),
             QString("Числа матрицы прочитаны как дроби: 0,5 → 1/2, 0,25 → 1/4"));
}

void TstSpectra::gramSchmidtByHand()
{
    // a₁ = (1, 1, 0), a₂ = (1, 0, 1): (a₂, u₁) = 1, (u₁, u₁) = 2, u₂ = a₂ − u₁/2 = (1/2, −1/2, 1);
    // |u₁|² = 2: no rational length, no normalised form.
    TMatrix a = ExactByRows("1 1; 1 0; 0 1");
    const auto g = GramSchmidt(a);
    QVERIFY(g);
    // Shown by rows: the columns are u₁ = (1, 1, 0) and u₂ = (1/2, −1/2, 1).
    QCOMPARE(::Q(ExactText(g->Orthogonal)), QString("1 1/2; 1 -1/2; 0 1"));
    QVERIFY(!g->Orthonormal);
    // (3, 4), (1, 2): u₂ = (1, 2) − 11/25·(3, 4) = (−8/25, 6/25); lengths 5 and 2/5.
    TMatrix b = ExactByRows("3 1; 4 2");
    const auto h = GramSchmidt(b);
    QVERIFY(h && h->Orthonormal);
    QCOMPARE(::Q(ExactText(h->Orthogonal)), QString("3 -8/25; 4 6/25"));
    // The columns divided by their lengths 5 and 2/5: (3/5, 4/5) and (−4/5, 3/5).
    QCOMPARE(::Q(ExactText(*h->Orthonormal)), QString("3/5 -4/5; 4/5 3/5"));
    // Dependent columns are refused by the first that depends.
    TMatrix c = ExactByRows("1 0 2; 0 1 3; 1 1 5");
    QVERIFY(!GramSchmidt(c));
    QCOMPARE(::Q(c.ErrorText), QString("Столбцы матрицы линейно зависимы: столбец 3 выражается через предыдущие. "
                                       "Ортогонализация применяется к линейно независимым столбцам."));
}

// Which floating eigenvalues may be one: [[1, 1], [−1, 3]] splits its double
// eigenvalue 2 into 2 ± 2·10⁻⁸; a triple Jordan block into three values about
// 10⁻⁵ apart; a symmetric matrix's equal eigenvalues stay within its
// backward error; eigenvalues 10⁻⁶ apart are told apart by both rules.
void TstSpectra::unresolved_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("groups");
    // Groups are indices of eigenvalues that may be one, separated by spaces, with groups joined
    // by " | "; empty when there are none.
    QTest::newRow("double, defective") << "1 1; -1 3" << "0 1";
    QTest::newRow("distinct") << "4 1; 2 3" << "";
    QTest::newRow("triple, defective") << "3 1 0; 0 3 1; 1e-15 0 3" << "0 1 2";
    QTest::newRow("symmetric equal") << "2 1 1; 1 2 1; 1 1 2" << "0 1";
    QTest::newRow("symmetric close") << "1 0; 0 1.000001" << "";
    QTest::newRow("close, not symmetric") << "1 1; 0 1.000001" << "";
    // 21 x 21: the reach of a large multiplicity spans the whole spectrum,
    // which is no reason to call it one eigenvalue; the defective pair still
    // shows.
    QTest::newRow("21 x 21, distinct") << HiddenSpectrum(21, false) << "";
    QTest::newRow("21 x 21, a defective pair") << HiddenSpectrum(21, true) << "0 1";
}

void TstSpectra::unresolved()
{
    QFETCH(QString, matrix);
    QFETCH(QString, groups);
    TMatrix a = ExactByRows(matrix.toStdString());
    // Made plain, so only floating eigenvalues are involved.
    a.MakePlain();
    // An empty result would mean refusal.
    const auto values = Eigenvalues(a);
    QVERIFY(values);
    QStringList found;
    for (const auto& group : UnresolvedEigenvalues(a, *values)) {
        QStringList rows;
        for (int32_t k : group)
            rows << QString::number(k);
        found << rows.join(' ');
    }
    QCOMPARE(found.join(" | "), groups);
    const QString note = ::Q(UnresolvedEigenvaluesNote(a, *values, ','));
    // A note is written exactly when some group is found.
    QCOMPARE(note.isEmpty(), groups.isEmpty());
    if (!groups.isEmpty())
        QVERIFY2(note.endsWith(QString("возможно, это одно собственное значение кратности %1.")
                                   .arg(groups.split(' ').size())),
                 qPrintable(note));
}

QTEST_GUILESS_MAIN(TstSpectra)
#include "tst_spectra.moc"

// The blocked, vectorised, threaded product against the plain triple loop:
// the same bits for every shape, vector unit and number of threads.
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "Errors.h"
#include "ProductKernel.h"

namespace {

using TColumns = std::vector<std::vector<double>>;

// The language leaves open which operand's NaN an operation passes on (the
// compiler may swap the operands of a sum), so every NaN here is the one the
// machine makes itself; then any NaN result has the same bits either way.
double MachineNaN()
{
    volatile double infinity = std::numeric_limits<double>::infinity();
    return infinity - infinity;
}

// Random elements; with `special`, a sprinkling of NaN, infinities, signed
// zeros, subnormals and magnitudes whose products overflow or underflow, about
// one per row of a and column of b, so that many sums stay finite. Some lines
// are set whole: a's row 1 is -0.0 and b's column 1 positive, so element
// (1, 1) sums -0.0 terms and is +0.0 only when it starts from +0.0, as the
// plain loop does; a's row 2 positive and b's column 2 -0.0 alike; a's row 3
// subnormal, so its products round in the subnormal range.
TColumns Elements(int cols, int rows, unsigned seed, bool special, bool left)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    const double infinity = std::numeric_limits<double>::infinity();
    const double specials[] = {MachineNaN(), infinity, -infinity, -0.0, 0.0, 3 * DBL_TRUE_MIN, -DBL_MIN / 3,
                               1e300, -1e300, 1e-300};
    const int line = left ? cols : rows; // the terms of one sum from a row of a or a column of b
    std::uniform_int_distribution<int> pick(0, 2 * line - 1);
    std::uniform_int_distribution<int> which(0, int(std::size(specials)) - 1);
    TColumns m(size_t(cols), std::vector<double>(size_t(rows), 0.0));
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            double v = value(random);
            const int set = left ? r : c; // the row of a or column of b
            if (special && set == 0)
                v = left ? -0.0 : std::fabs(v);
            else if (special && set == 1)
                v = left ? std::fabs(v) : -0.0;
            else if (special && set == 2 && left)
                v = DBL_TRUE_MIN * double(1 + c % 5);
            else if (special && pick(random) < 1)
                v = specials[which(random)];
            m[size_t(c)][size_t(r)] = v;
        }
    return m;
}

// Today's order: result column, then k ascending, then rows.
TColumns PlainProduct(const TColumns& a, const TColumns& b, int rows)
{
    TColumns c(b.size(), std::vector<double>(size_t(rows), 0.0));
    for (size_t j = 0; j < b.size(); ++j)
        for (size_t k = 0; k < a.size(); ++k)
            for (size_t r = 0; r < size_t(rows); ++r)
                c[j][r] = c[j][r] + a[k][r] * b[j][k];
    return c;
}

template <class T, class Columns>
std::vector<T*> Pointers(Columns& m)
{
    std::vector<T*> p;
    for (auto& column : m)
        p.push_back(column.data());
    return p;
}

bool SameBits(const TColumns& x, const TColumns& y)
{
    if (x.size() != y.size())
        return false;
    for (size_t j = 0; j < x.size(); ++j)
        if (x[j].size() != y[j].size() ||
            std::memcmp(x[j].data(), y[j].data(), x[j].size() * sizeof(double)) != 0)
            return false;
    return true;
}

bool AllFinite(const TColumns& m)
{
    for (const auto& column : m)
        for (double v : column)
            if (!std::isfinite(v))
                return false;
    return true;
}

TMatrix FromElements(const TColumns& items, int rows)
{
    TMatrix m;
    m.SetSize(int32_t(items.size()), rows);
    m.Data.Items = items;
    return m;
}

} // namespace

class TestProductKernel : public QObject {
    Q_OBJECT

private slots:
    void sameBits_data();
    void sameBits();
};

void TestProductKernel::sameBits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("special");
    // Tiles of rows x columns are 24 x 8 (AVX-512), 8 x 4 (AVX), 4 x 4 (SSE2)
    // and 4 x 2 (scalar); blocks of k are 256 long, blocks of rows up to 192,
    // blocks of columns up to 1024.
    // From 300 x 300 x 300 on, a product takes every core by itself.
    const int shapes[][3] = {{1, 1, 1},      {1, 300, 1},     {1, 1, 300},   {300, 1, 1},     {1, 200, 300},
                             {300, 200, 1},  {7, 7, 7},       {15, 15, 15},  {17, 17, 17},    {23, 9, 25},
                             {24, 24, 24},   {31, 31, 31},    {33, 33, 33},  {47, 5, 9},      {63, 63, 63},
                             {65, 65, 65},   {65, 3, 130},    {3, 300, 17},  {193, 257, 9},   {200, 513, 41},
                             {385, 70, 63},  {9, 30, 1100},   {3, 0, 4},     {300, 300, 300}, {1000, 1000, 1000}};
    for (const auto& s : shapes)
        for (bool special : {false, true}) {
            if (s[0] == 1000 && !special)
                continue; // one large case is enough
            QTest::addRow("%d x %d by %d x %d%s", s[0], s[1], s[1], s[2], special ? ", special values" : "")
                << s[0] << s[1] << s[2] << special;
        }
}

void TestProductKernel::sameBits()
{
    QFETCH(int, rows);
    QFETCH(int, inner);
    QFETCH(int, cols);
    QFETCH(bool, special);
    const TColumns a = Elements(inner, rows, unsigned(rows * 7919 + inner), special, true);
    const TColumns b = Elements(cols, inner, unsigned(cols * 104729 + inner), special, false);
    const TColumns expected = PlainProduct(a, b, rows);
    const auto left = Pointers<const double>(a);
    const auto right = Pointers<const double>(b);

    // Every unit this machine has on one thread, and the widest on several.
    const std::pair<TProductUnit, int> runs[] = {{TProductUnit::Scalar, 1},    {TProductUnit::Vector128, 1},
                                                 {TProductUnit::Vector256, 1}, {TProductUnit::Vector512, 1},
                                                 {TProductUnit::Widest, 2},    {TProductUnit::Widest, 8}};
    for (const auto& [unit, threads] : runs) {
        if (!ProductUnitAvailable(unit))
            continue;
        // Stale contents that the product must overwrite.
        TColumns c(size_t(cols), std::vector<double>(size_t(rows), -7.5));
        MultiplyColumns(left.data(), right.data(), Pointers<double>(c).data(), size_t(rows), size_t(inner),
                        size_t(cols), TProductSettings{threads, unit});
        QVERIFY2(SameBits(c, expected), qPrintable(QStringLiteral("unit %1, %2 threads").arg(int(unit)).arg(threads)));
    }

    // The matrix command: the same bits, or the overflow error when a sum is
    // not finite.
    TMatrix l = FromElements(a, rows);
    const TMatrix r = FromElements(b, inner);
    if (AllFinite(expected)) {
        const auto product = l.Product(r, false);
        QVERIFY(SameBits(product->Data.Items, expected));
    } else {
        QVERIFY_THROWS_EXCEPTION(EOverflow, l.Product(r, false));
    }
}

QTEST_GUILESS_MAIN(TestProductKernel)
#include "tst_product_kernel.moc"

// Exact matrices: fractions as texts and as doubles, the simplest fraction of
// a double, and the commands on exact matrices. Reference values come from
// Python's fractions module (exact rational arithmetic), computed apart from
// this code; the long integers are split over several string literals.
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "Errors.h"

// Registers std::string with Qt's meta-type system, so the data slots below can declare
// std::string columns and QFETCH can read them back.
Q_DECLARE_METATYPE(std::string)

namespace {

// Used only as expected values that are compared through Hex, so a NaN never has to equal itself.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The whole message that MakeExact leaves in ErrorText when an element is infinite or NaN. It is
// compared as a whole text, so any change to its wording fails makeExactRefuses.
const QString kNotExactable = "Матрица содержит бесконечность или NaN: точные дроби невозможны.";
// The message that Inverse(false) leaves on a matrix whose determinant is 0, as singularInverse
// checks.
const QString kSingular = "Определитель матрицы равен 0; обратная матрица не существует!";
// The message that ExactInverse leaves when the exact determinant is 0. It differs from kSingular,
// so each path is told apart.
const QString kExactSingular = "Матрица вырождена (ее определитель точно равен 0); обратная матрица не существует!";

// Formats with %a, which writes every finite double exactly, with a hexadecimal significand and a
// binary exponent. Comparing these texts therefore compares values exactly, tells -0.0 from 0.0,
// and prints a readable value when a check fails.
QString Hex(double v)
{
    // A %a text of a double has a few dozen characters at most, well inside 64.
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return QString::fromLatin1(text);
}

// Raw bits, so that equality also separates -0.0 from +0.0.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// FractionToDouble(SimplestFraction(x)) is x again (0 for -0).
bool RoundTrips(double x)
{
    // -0.0 becomes the fraction 0/1 (see the "-0" row), which converts back to +0.0, so the
    // expected bits come from +0.0 in that one case.
    const double back = FractionToDouble(SimplestFraction(x));
    return Bits(back) == Bits(x == 0.0 ? 0.0 : x);
}

} // namespace

// Each private slot runs as a test. A slot named X_data fills the table of rows that slot X then
// runs once per row.
class TestRationals : public QObject {
    Q_OBJECT
private slots:
    void simplestFraction_data();
    void simplestFraction();
    void simplestFractionRoundTrips();
    void simplestFractionHasTheSmallestDenominator();
    void parseFraction_data();
    void parseFraction();
    void fractionText_data();
    void fractionText();
    void fractionToDouble_data();
    void fractionToDouble();
    void commands_data();
    void commands();
    void scalars_data();
    void scalars();
    void hilbertDeterminant();
    void determinantTextAsPlain();
    void emptyShapes_data();
    void emptyShapes();
    void rankOneMatrix();
    void singularInverse();
    void mixedOperandsArePlain();
    void makeExactRefuses_data();
    void makeExactRefuses();
    void makePlainKeepsDoubles();
    void setExactTexts_data();
    void setExactTexts();
    void copiesAreUnaffected();
    void textImport_data();
    void textImport();
};

// Each row gives a double and the exact decimal texts expected for the numerator and the
// denominator of its simplest fraction.
void TestRationals::simplestFraction_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<std::string>("numerator");
    QTest::addColumn<std::string>("denominator");
    // From Python fractions: the smallest-denominator rational between the
    // midpoints to x's neighbours (ends included when x's significand is even).
    QTest::newRow("0.1") << 0.1 << std::string("1") << std::string("10");
    // The double nearest 1/3 lies within half a step of 1/3, so 1/3 is the fraction with the
    // smallest denominator that rounds to it.
    QTest::newRow("nearest to 1/3") << 0x1.5555555555555p-2 << std::string("1") << std::string("3");
    QTest::newRow("0.5") << 0.5 << std::string("1") << std::string("2");
    QTest::newRow("-2.5") << -2.5 << std::string("-5") << std::string("2");
    QTest::newRow("-0") << -0.0 << std::string("0") << std::string("1");
    // Above 2^53 the doubles are spaced 2 apart, so this odd-looking even integer is exact and its
    // interval holds no fraction with a denominator above 1.
    QTest::newRow("2^53+2") << 0x1.0000000000001p+53 << std::string("9007199254740994") << std::string("1");
    // Every double from 2^53 up is a whole number, and stands for itself,
    // though its rounding interval holds smaller integers.
    QTest::newRow("2^60 stands for itself") << 0x1p+60 << std::string("1152921504606846976") << std::string("1");
    QTest::newRow("1/8") << 0x1p-3 << std::string("1") << std::string("8");
    // The denominators run to hundreds of digits, so the fraction code must work in integers far
    // wider than 64 bits.
    QTest::newRow("1e-300") << 1e-300 << std::string("1") << std::string("9999999999999998920504475802103021583713530571272663595361671301145621510893658683589864381940731387"
            "5169364435736321001275848676935631300947449652129166076777975536082671085199187470157594639151328900"
            "3247018299290205884169804519040679627872321120174970326830293340260739595327173377092195951673445741");
    // The numerator is the full integer value of DBL_MAX.
    QTest::newRow("largest double") << DBL_MAX << std::string("1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781"
            "7154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586"
            "8508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184"
            "124858368") << std::string("1");
    // At the smallest subnormal the expected denominator is not a power of two. Its rounding
    // interval around 2^-1074 is wide enough to hold a simpler fraction than 1/2^1074.
    QTest::newRow("smallest subnormal") << 0x1p-1074 << std::string("1") << std::string("1349348355382070789016635644792782046997044331760947455712675720182868930453302312613069224676247496"
            "6345805190954454127425987249159052898457800893329382567328101161618437757424297793849472881089415984"
            "5118981830045708004988949795132412068903766106370893873371008239179701555609743487001688124218339097"
            "337508871805160728996523");
    // 2^-1022 has subnormal neighbours below and normal ones above, both 2^-1074 apart, so its
    // interval is symmetric, unlike at other powers of two.
    QTest::newRow("smallest normal") << 0x1p-1022 << std::string("1") << std::string("4494232837155789270363185593292664315648392199272110672291010972465063535728823852869300404962290776"
            "9264713152082652509518741522866922259437372659025468910883913212015918974142150354951798206851978865"
            "6012202297150024869750306233834035420571989467252315767391654946280619062530510091572242403317192377"
            "16377601");
    // (Python: the simplest fraction in the open interval around 0x0.fffffffffffffp-1022.)
    QTest::newRow("largest subnormal") << 0x0.fffffffffffffp-1022 << std::string("1") << std::string("4494232837155790268283340360652570143834748717703694021588954811050619031770767589529914477603502124"
            "1424753020560752286575460838271997402370557258763792350997367376613298852749557358164160712181693668"
            "6895147170329503865639571478615835487722625286251243883901055723066312382812717860099186066776603467"
            "52204801");
}

// The strings are compared exactly, so the result must be in lowest terms, with the sign on the
// numerator and no plus signs or leading zeros.
void TestRationals::simplestFraction()
{
    QFETCH(double, x);
    QFETCH(std::string, numerator);
    QFETCH(std::string, denominator);
    const TFraction f = SimplestFraction(x);
    QCOMPARE(f.Numerator, numerator);
    QCOMPARE(f.Denominator, denominator);
    // The same value must also convert back to the same double.
    QVERIFY(RoundTrips(x));
}

// The fixed seed makes every run check the same values.
void TestRationals::simplestFractionRoundTrips()
{
    // Random bit patterns cover every exponent, subnormals included; random
    // small decimals are what users type.
    std::mt19937_64 random(20240611);
    // Only finite values are counted. About one random bit pattern in 2048 has an all-ones
    // exponent and is skipped, so the loop still ends.
    int checked = 0;
    while (checked < 4000) {
        // Reinterprets 64 random bits, so every sign and exponent turns up, subnormals included.
        const double x = std::bit_cast<double>(random());
        if (!std::isfinite(x))
            continue;
        QVERIFY2(RoundTrips(x), qPrintable(Hex(x)));
        ++checked;
    }
    // Integers in [-100000, 100000] over 1000 give decimals with up to three places in [-100,
    // 100]. For example, 12345 gives the double nearest 12.345.
    std::uniform_int_distribution<int> digits(-100000, 100000);
    for (int k = 0; k < 4000; ++k) {
        const double x = digits(random) / 1000.0;
        QVERIFY2(RoundTrips(x), qPrintable(Hex(x)));
    }
}

// Checks minimality against the brute force over every smaller denominator, not against stored
// answers.
void TestRationals::simplestFractionHasTheSmallestDenominator()
{
    // x nearest to p/q with q <= 50: the answer has a denominator of at most
    // q, and no smaller denominator has a numerator that rounds to x.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> denominators(1, 50);
    std::uniform_int_distribution<int> numerators(-5000, 5000);
    for (int k = 0; k < 3000; ++k) {
        const int q = denominators(random);
        const int p = numerators(random);
        // p and q are exact as doubles, so the quotient is p/q rounded once. For example, 1 and 3
        // give 0x1.5555555555555p-2.
        const double x = double(p) / double(q); // correctly rounded: both exact
        const TFraction f = SimplestFraction(x);
        // The denominator is expected to be at most 50, so it fits in a long long for the checks
        // below.
        const long long den = std::stoll(f.Denominator);
        // p/q itself rounds to x and has denominator q, so the simplest fraction can never need a
        // larger one.
        QVERIFY2(den >= 1 && den <= q, qPrintable(Hex(x)));
        QCOMPARE(Bits(FractionToDouble(f)), Bits(x == 0.0 ? 0.0 : x));
        for (long long d = 1; d < den; ++d) {
            // Any n/d that rounds to x has n within one of round(x·d), so three numerators per
            // denominator cover every candidate. For example, x = 0.1 and d = 3 give n0 = 0, and
            // -1/3, 0/3 and 1/3 must all convert to something else.
            const long long n0 = std::llround(x * double(d));
            for (long long n = n0 - 1; n <= n0 + 1; ++n)
                QVERIFY2(FractionToDouble({std::to_string(n), std::to_string(d)}) != x,
                         qPrintable(QString("%1/%2 rounds to %3").arg(n).arg(d).arg(Hex(x))));
        }
    }
}

void TestRationals::parseFraction_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<std::string>("numerator");
    QTest::addColumn<std::string>("denominator");
    // Values as Python's Fraction reads the same number.
    const auto row = [](const char* name, const char* text, const char* n, const char* d) {
        QTest::newRow(name) << std::string(text) << true << std::string(n) << std::string(d);
    };
    // A comma is taken as the decimal separator, the same as a point.
    row("comma", "0,1", "1", "10");
    row("point", "2.50", "5", "2");
    row("exponent", "1e-3", "1", "1000");
    // -1.25·10^1 is -12.5, which is -25/2.
    row("exponent with sign and separator", "-1,25E+1", "-25", "2");
    row("point first", ".5", "1", "2");
    row("point last", "5.", "5", "1");
    row("blanks", "  7  ", "7", "1");
    row("minus zero", "-0", "0", "1");
    // The digits are all zero, so the value is exactly 0 even with an exponent far past the bound
    // at which "1e1001" is rejected.
    row("zeros with a huge exponent", "0.000e999999999", "0", "1");
    row("fraction with blanks", " -13 / 9 ", "-13", "9");
    // The sign of the denominator moves to the numerator, and 4/6 reduces to 2/3.
    row("negative denominator", "4/-6", "-2", "3");
    row("both signs", "-4/-6", "2", "3");
    row("plus signs", "+3/+6", "1", "2");
    // Both parts are too long for 64-bit integers, and the quotient reduces to a 29-digit integer.
    row("long integers", "123456789012345678901234567890/10", "12345678901234567890123456789", "1");
    // A rejected text. Its numerator and denominator columns stay empty and are not read.
    const auto bad = [](const char* name, const char* text) {
        QTest::newRow(name) << std::string(text) << false << std::string() << std::string();
    };
    bad("empty", "");
    bad("blanks only", "   ");
    bad("zero denominator", "1/0");
    bad("two slashes", "1/2/3");
    // Only integers may stand on either side of the slash.
    bad("decimal over integer", "1.5/2");
    bad("text", "abc");
    bad("no digits", ".");
    bad("exponent without digits", "1e");
    bad("two separators", "1.2,3");
    bad("no numerator", "/3");
    bad("no denominator", "3/");
    // A sign must touch its digits. Blanks are allowed only around the whole number or around the
    // slash.
    bad("sign apart from its digits", "- 3/4");
    // Exponents of magnitude 1001 are rejected both upward and downward.
    bad("exponent too far", "1e1001");
    bad("exponent too far down", "1e-1001");
}

void TestRationals::parseFraction()
{
    QFETCH(std::string, text);
    QFETCH(bool, ok);
    QFETCH(std::string, numerator);
    QFETCH(std::string, denominator);
    // An empty optional stands for a text that does not parse.
    const std::optional<TFraction> f = ParseFraction(text);
    QCOMPARE(f.has_value(), ok);
    if (ok) {
        QCOMPARE(f->Numerator, numerator);
        QCOMPARE(f->Denominator, denominator);
    }
    // IsFractionText is true exactly when there is a slash, even for "1/0" or "/3", which do not
    // parse.
    QCOMPARE(IsFractionText(text), text.find('/') != std::string::npos);
}

void TestRationals::fractionText_data()
{
    QTest::addColumn<std::string>("numerator");
    QTest::addColumn<std::string>("denominator");
    QTest::addColumn<std::string>("text");
    QTest::newRow("fraction") << std::string("13") << std::string("9") << std::string("13/9");
    QTest::newRow("negative") << std::string("-1") << std::string("3") << std::string("-1/3");
    // A denominator of 1 is written as the integer alone, and ParseFraction reads that back as
    // n/1.
    QTest::newRow("integer") << std::string("5") << std::string("1") << std::string("5");
    QTest::newRow("zero") << std::string("0") << std::string("1") << std::string("0");
}

// Also checks that each written text parses back to the same fraction.
void TestRationals::fractionText()
{
    QFETCH(std::string, numerator);
    QFETCH(std::string, denominator);
    QFETCH(std::string, text);
    QCOMPARE(FractionText({numerator, denominator}), text);
    const std::optional<TFraction> back = ParseFraction(text);
    QVERIFY(back.has_value());
    QCOMPARE(back->Numerator, numerator);
    QCOMPARE(back->Denominator, denominator);
}

void TestRationals::fractionToDouble_data()
{
    QTest::addColumn<std::string>("numerator");
    QTest::addColumn<std::string>("denominator");
    QTest::addColumn<double>("expected");
    // float(Fraction(n, d)) in Python, which rounds correctly (ties to even).
    const auto row = [](const char* name, std::string n, std::string d, double expected) {
        QTest::newRow(name) << n << d << expected;
    };
    row("1/3", "1", "3", 0x1.5555555555555p-2);
    row("13/9", "13", "9", 0x1.71c71c71c71c7p+0);
    row("-2/3", "-2", "3", -0x1.5555555555555p-1);
    row("1/10", "1", "10", 0x1.999999999999ap-4);
    // 2^53+1 lies halfway between 2^53 and 2^53+2. Ties to even picks 2^53, whose significand is
    // even.
    row("2^53+1 ties down to even", "9007199254740993", "1", 0x1.0000000000000p+53);
    // 2^53+3 lies halfway between 2^53+2 and 2^53+4. The even one is 2^53+4.
    row("2^53+3 ties up to even", "9007199254740995", "1", 0x1.0000000000002p+53);
    row("2^-1074", "1", "2024022533073106183524953467189173070495566497641421183569013580274303395679953468919603837014371244"
            "9518707786431681191138980873738579347686701339994073850992151742427656636136446690774209321634123976"
            "7678472745068562007483424692698618103355649159556340810056512358769552333414615230502532186327508646"
            "006263307707741093494784", 0x0.0000000000001p-1022);
    // 3/2^1075 is 1.5 times the smallest subnormal, halfway between 1 and 2 of them. Ties to even
    // gives 2.
    row("3 * 2^-1075 ties to even", "3", "4048045066146212367049906934378346140991132995282842367138027160548606791359906937839207674028742489"
            "9037415572863362382277961747477158695373402679988147701984303484855313272272893381548418643268247953"
            "5356945490137124014966849385397236206711298319112681620113024717539104666829230461005064372655017292"
            "012526615415482186989568", 0x0.0000000000002p-1022);
    // Halfway between 0 and the smallest subnormal, the even choice is 0.
    row("2^-1075 ties to zero", "1", "4048045066146212367049906934378346140991132995282842367138027160548606791359906937839207674028742489"
            "9037415572863362382277961747477158695373402679988147701984303484855313272272893381548418643268247953"
            "5356945490137124014966849385397236206711298319112681620113024717539104666829230461005064372655017292"
            "012526615415482186989568", 0.0);
    // The denominator is one past 2^1075, so the magnitude falls just below the halfway point and
    // rounds to zero. The negative sign survives as -0.0, which Hex shows.
    row("just below half the smallest subnormal", "-1", "4048045066146212367049906934378346140991132995282842367138027160548606791359906937839207674028742489"
            "9037415572863362382277961747477158695373402679988147701984303484855313272272893381548418643268247953"
            "5356945490137124014966849385397236206711298319112681620113024717539104666829230461005064372655017292"
            "012526615415482186989569", -0.0);
    // 10^309 exceeds DBL_MAX, which is about 1.8·10^308, so the result overflows to infinity.
    row("10^309", "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "0000000000", "1", kInf);
    row("-10^309", "-" "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "0000000000", "1", -kInf);
    // At DBL_MAX plus half a step, ties to even rounds up past the largest double, which gives
    // infinity.
    row("halfway above the largest double", "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
            "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
            "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
            "174497792", "1", kInf);
    // One less than that halfway point rounds down to DBL_MAX.
    row("just below that", "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
            "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
            "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
            "174497791", "1", DBL_MAX);
    // The same value with an extra 0 on the numerator, over 10. The input does not have to be
    // reduced first.
    row("not in lowest terms", "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
            "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
            "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
            "174497791" "0", "10", DBL_MAX);
}

void TestRationals::fractionToDouble()
{
    QFETCH(std::string, numerator);
    QFETCH(std::string, denominator);
    QFETCH(double, expected);
    const double value = FractionToDouble({numerator, denominator});
    // QCOMPARE on doubles compares fuzzily, so the exact hexadecimal texts are compared instead.
    QCOMPARE(Hex(value), Hex(expected));
}

void TestRationals::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<std::string>("a");
    QTest::addColumn<std::string>("b");
    QTest::addColumn<std::string>("expected");
    // Expected matrices from Python fractions.
    const std::string a3 = "4 7 2; 3 6 1; 2 5 3";
    // The determinant is 1/2·5/6 + 2/3·3/4 = 11/12. The inverse is therefore 12/11 times [5/6 2/3;
    // -3/4 1/2], which is [10/11 8/11; -9/11 6/11].
    const std::string b = "1/2 -2/3; 3/4 5/6";
    const std::string c = "1/3 1/5; -7/2 2";
    const std::string m = "1/2 1/3 1/4; 2/5 -1/6 3/7; 1/9 5/8 -2/11";
    // The second row is half the first, so the rank is 2 and every cofactor whose minor keeps both
    // of these rows is 0.
    const std::string s = "1/2 1/3 1/4; 1/4 1/6 1/8; 1/9 5/8 -2/11";
    // The command name, the operand texts (rows split by ';') and the expected result in the same
    // row form.
    const auto row = [](const char* name, const char* command, const std::string& x, const std::string& y,
                        const std::string& expected) {
        QTest::newRow(name) << QString(command) << x << y << expected;
    };
    row("inverse", "inverse", a3, "", "13/9 -11/9 -5/9; -7/9 8/9 2/9; 1/3 -2/3 1/3");
    row("exact inverse", "exactInverse", a3, "", "13/9 -11/9 -5/9; -7/9 8/9 2/9; 1/3 -2/3 1/3");
    row("inverse of fractions", "inverse", b, "", "10/11 8/11; -9/11 6/11");
    row("product", "product", b, c, "5/2 -37/30; -8/3 109/60");
    row("sum", "sum", b, c, "5/6 -7/15; -11/4 17/6");
    row("difference", "difference", b, c, "1/6 -13/15; 17/4 -7/6");
    row("transpose", "transpose", "1/2 1/3 1/4; 2/5 -1/6 3/7", "", "1/2 2/5; 1/3 -1/6; 1/4 3/7");
    row("times 2/7", "mulFraction", b, "2/7", "1/7 -4/21; 3/14 5/21");
    // 0.1 is taken as its simplest fraction, 1/10, so 1/2 becomes 1/20 rather than a product with
    // 0.1's binary value.
    row("times 0.1 as typed", "mulNumber", b, "0.1", "1/20 -1/15; 3/40 1/12");
    // Rows 1 and 3 trade places, with 1-based indices.
    row("swap rows", "swapRows", m, "", "1/9 5/8 -2/11; 2/5 -1/6 3/7; 1/2 1/3 1/4");
    row("swap columns", "swapColumns", m, "", "1/4 1/3 1/2; 3/7 -1/6 2/5; -2/11 5/8 1/9");
    row("swap rows of a column", "swapRows", "1/3; 2/7; 5", "", "5; 2/7; 1/3");
    row("cofactor matrix", "cofactorMatrix", m, "",
        "-439/1848 139/1155 29/108; 229/1056 -47/396 -119/432; 31/168 -4/35 -13/60");
    row("cofactor matrix of rank 2", "cofactorMatrix", s, "",
        "-229/2112 47/792 119/864; 229/1056 -47/396 -119/432; 0 0 0");
    // A check of the first equation: 1/2·94/231 − 2/3·(−15/77) = 47/231 + 30/231 = 1/3.
    row("solve", "solve", b, "1/3; 1/7", "94/231; -15/77");
    row("row 2", "row2", m, "", "2/5 -1/6 3/7");
    row("column 3", "column3", m, "", "1/4; 3/7; -2/11");
    // Minor(1, 2) drops column 1 and row 2, the same convention as the cofactors.
    row("minor (1, 2)", "minor12", m, "", "1/3 1/4; 5/8 -2/11");
    // Growing to 3 × 3 fills the new elements with exact 0.
    row("resized", "resize", b, "", "1/2 -2/3 0; 3/4 5/6 0; 0 0 0");
    row("line replaced by an exact row", "replaceRow", m, "1/7 2/7 3/7", "1/2 1/3 1/4; 1/7 2/7 3/7; 1/9 5/8 -2/11");
    // Element (2, 2), 1-based, takes 0.2 as the fraction 1/5.
    row("element set from a double", "setElement", b, "0.2", "1/2 -2/3; 3/4 1/5");
    row("identity", "identity", b, "", "1 0; 0 1");
}

void TestRationals::commands()
{
    QFETCH(QString, command);
    QFETCH(std::string, a);
    QFETCH(std::string, b);
    QFETCH(std::string, expected);
    TMatrix m = ExactByRows(a);
    std::unique_ptr<TMatrix> result;
    // Marks the commands that change m itself rather than return a new matrix.
    bool inPlace = false;
    if (command == "inverse") {
        result = m.Inverse(false);
    } else if (command == "exactInverse") {
        result = m.ExactInverse();
    } else if (command == "product") {
        result = m.Product(ExactByRows(b), false);
    } else if (command == "sum") {
        result = m.Sum(ExactByRows(b), false);
    } else if (command == "difference") {
        result = m.Difference(ExactByRows(b), false);
    } else if (command == "transpose") {
        m.Transpose(true);
        inPlace = true;
    } else if (command == "mulFraction") {
        result = m.MulFraction(false, *ParseFraction(b));
    } else if (command == "mulNumber") {
        result = m.MulNumber(false, std::stod(b));
    } else if (command == "swapRows") {
        // SwapRows and SwapColumns take 1-based indices, so 1 and the count swap the first line
        // and the last.
        m.SwapRows(1, m.Data.RowCount);
        inPlace = true;
    } else if (command == "swapColumns") {
        m.SwapColumns(1, m.Data.ColCount);
        inPlace = true;
    } else if (command == "cofactorMatrix") {
        result = m.CofactorMatrix(false);
    } else if (command == "solve") {
        result = m.Solve(ExactByRows(b));
    } else if (command == "row2") {
        result = m.GetRow(2);
    } else if (command == "column3") {
        result = m.GetColumn(3);
    } else if (command == "minor12") {
        m.Minor(1, 2, true);
        inPlace = true;
    } else if (command == "resize") {
        m.SetSize(3, 3);
        inPlace = true;
    } else if (command == "replaceRow") {
        m.ReplaceLine(ExactByRows(b).Data, 2, true);
        inPlace = true;
    } else if (command == "setElement") {
        m.SetElement(2, 2, std::stod(b));
        inPlace = true;
    } else if (command == "identity") {
        m.MakeIdentity();
        inPlace = true;
    } else {
        QFAIL("unknown command");
    }
    // An empty ErrorText means that the command reported no failure.
    QCOMPARE(m.ErrorText, std::string());
    if (inPlace) {
        QCOMPARE(ExactText(m), expected);
    } else {
        QVERIFY(result);
        QCOMPARE(ExactText(*result), expected);
    }
}

void TestRationals::scalars_data()
{
    QTest::addColumn<std::string>("a");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<std::string>("expected");
    // Also the double that the exact result rounds to.
    QTest::addColumn<double>("rounded");
    // Python fractions and their floats; 0 for i and j asks for the
    // determinant. Cofactor (i, j) leaves out column i and row j.
    const std::string m = "1/2 1/3 1/4; 2/5 -1/6 3/7; 1/9 5/8 -2/11";
    QTest::newRow("determinant") << m << 0 << 0 << std::string("-137/11880") << -0x1.79e15081a3410p-7;
    QTest::newRow("determinant of integers") << std::string("4 7 2; 3 6 1; 2 5 3") << 0 << 0 << std::string("9") << 9.0;
    QTest::newRow("cofactor (1, 1)") << m << 1 << 1 << std::string("-439/1848") << -0x1.e682c5439a0b1p-3;
    QTest::newRow("cofactor (2, 1)") << m << 2 << 1 << std::string("139/1155") << 0x1.ecf043614d5aap-4;
    QTest::newRow("cofactor (1, 2)") << m << 1 << 2 << std::string("229/1056") << 0x1.bc1f07c1f07c2p-3;
}

void TestRationals::scalars()
{
    QFETCH(std::string, a);
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(std::string, expected);
    QFETCH(double, rounded);
    TMatrix m = ExactByRows(a);
    // i = 0 selects the determinant. Otherwise this is the cofactor that leaves out column i and
    // row j.
    const std::optional<TFraction> exact = i == 0 ? m.DeterminantFraction() : m.CofactorFraction(i, j);
    QVERIFY(exact.has_value());
    QCOMPARE(FractionText(*exact), expected);
    // On an exact matrix, the plain and the exact double results must both equal the correctly
    // rounded value of the fraction. For example, the determinant 9 gives 9.0.
    const double plain = i == 0 ? m.Determinant() : m.Cofactor(i, j);
    const double exactDouble = i == 0 ? m.ExactDeterminant() : m.ExactCofactor(i, j);
    QCOMPARE(Hex(plain), Hex(rounded));
    QCOMPARE(Hex(exactDouble), Hex(rounded));
    QCOMPARE(m.ErrorText, std::string());
}

void TestRationals::hilbertDeterminant()
{
    TMatrix h;
    // The matrix must be exact before SetExactElement is called. The indices are 0-based, so
    // element (0, 0) is 1/1.
    h.SetSize(10, 10);
    h.MakeExact();
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            h.SetExactElement(i, j, *ParseFraction("1/" + std::to_string(i + j + 1)));
    // Python fractions: the determinant of the 10 x 10 Hilbert matrix, its
    // float, and its first 15 digits (decimal module, half to even).
    QCOMPARE(FractionText(*h.DeterminantFraction()),
             std::string("1/46206893947914691316295628839036278726983680000000000"));
    // About 2.16·10^-53: a tiny but nonzero value, which the exact arithmetic keeps exactly.
    QCOMPARE(Hex(h.Determinant()), Hex(0x1.0953ddaaf0edcp-175));
    // Fifteen significant digits, written in E notation.
    QCOMPARE(h.ExactDeterminantText(15), std::string("2.16417922643149E-53"));
    QVERIFY(!h.ExactlySingular());
    // In exact arithmetic this ill-conditioned matrix still has full rank.
    QCOMPARE(h.Rank(), 10);
    // The inverse has integer elements; Python: its (1, 1) element is 100.
    const auto inverse = h.Inverse(false);
    QVERIFY(inverse);
    // ExactElement is 0-based, unlike GetRow and GetColumn.
    QCOMPARE(FractionText(inverse->ExactElement(0, 0)), std::string("100"));
}

void TestRationals::determinantTextAsPlain()
{
    // Integers have the same value plain and exact: the texts must agree.
    TMatrix exact = ExactByRows("4 7 2; 3 6 1; 2 5 3");
    TMatrix plain;
    // Assign copies the matrix, and MakePlain then drops the fractions while the integer doubles
    // stay as they are.
    plain.Assign(exact, false, false);
    plain.MakePlain();
    QCOMPARE(exact.ExactDeterminantText(17), plain.ExactDeterminantText(17));
    // Trailing zeros are dropped from the 17 digits, which leaves "9E+0".
    QCOMPARE(exact.ExactDeterminantText(17), std::string("9E+0"));
}

void TestRationals::emptyShapes_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("0 x 0") << 0 << 0;
    QTest::newRow("no rows") << 3 << 0;
    QTest::newRow("no columns") << 0 << 3;
}

void TestRationals::emptyShapes()
{
    // Matrices without elements go through every exact command with the
    // shapes the plain commands give.
    QFETCH(int, cols);
    QFETCH(int, rows);
    TMatrix m;
    // SetSize takes columns first, then rows. The matrix must hold elements of the right shape
    // before MakeExact makes them exact.
    m.SetSize(cols, rows);
    m.MakeExact();
    QVERIFY(m.IsExact());
    TMatrix t;
    t.Assign(m, false, false);
    t.Transpose(true);
    // For the shape with 3 columns and no rows, t has 0 columns and 3 rows.
    QCOMPARE(t.Data.ColCount, rows);
    QCOMPARE(t.Data.RowCount, cols);
    // A cols × rows matrix times its transpose is rows × rows. The "no rows" case gives 0 × 0,
    // while t·m gives 3 × 3.
    const auto product = m.Product(t, false);
    QCOMPARE(product->Data.ColCount, rows);
    QCOMPARE(product->Data.RowCount, rows);
    QVERIFY(product->IsExact());
    const auto inner = t.Product(m, false);
    QCOMPARE(inner->Data.ColCount, cols);
    QCOMPARE(inner->Data.RowCount, cols);
    QCOMPARE(m.Sum(m, false)->Data.ColCount, cols);
    QCOMPARE(m.MulNumber(false, 0.5)->Data.RowCount, rows);
    QCOMPARE(m.Rank(), 0);
    QVERIFY(m.ExactTexts().empty());
    if (cols == rows) {
        // The determinant of a 0 × 0 matrix is the empty product, 1.
        QCOMPARE(FractionText(*m.DeterminantFraction()), std::string("1"));
        QVERIFY(m.Inverse(false));
        QVERIFY(m.CofactorMatrix(false));
        QVERIFY(m.Solve(m));
    }
    QCOMPARE(m.ErrorText, std::string());
}

void TestRationals::rankOneMatrix()
{
    // Row 2 is exactly 3 times row 1, so the determinant is 9/100 − 9/100 = 0.
    TMatrix m = ExactByRows("1/10 3/10; 3/10 9/10");
    QCOMPARE(m.Rank(), 1);
    QCOMPARE(FractionText(*m.DeterminantFraction()), std::string("0"));
    // The doubles happen to cancel to +0.0 as well.
    QCOMPARE(Hex(m.Determinant()), Hex(0.0));
    QVERIFY(m.ExactlySingular());
    // The same doubles without their fractions: Python fractions say that
    // Fraction(0.1) * Fraction(0.9) - Fraction(0.3) ** 2 is not 0.
    m.MakePlain();
    QVERIFY(!m.ExactlySingular());
    QCOMPARE(m.Rank(), 2);
}

void TestRationals::singularInverse()
{
    TMatrix m = ExactByRows("1/10 3/10; 3/10 9/10");
    QVERIFY(!m.Inverse(false));
    QCOMPARE(Q(m.ErrorText), kSingular);
    m.HasError(true);
    QVERIFY(!m.ExactInverse());
    QCOMPARE(Q(m.ErrorText), kExactSingular);
    m.HasError(true);
    QVERIFY(!m.Solve(ExactByRows("1; 2")));
    // Solve reports a singular system with its own message.
    QCOMPARE(Q(m.ErrorText), QString("Матрица системы вырождена; система не имеет единственного решения!"));
}

void TestRationals::mixedOperandsArePlain()
{
    TMatrix exact = ExactByRows("1/3 2/7; -5/9 1/10");
    TMatrix plain = ByRows({{0.1, 0.7}, {1e10, -3.25}});
    TMatrix plainCopy;
    plainCopy.Assign(exact, false, false);
    plainCopy.MakePlain();
    // The expected values come from the same product done with both operands plain.
    const auto expected = plainCopy.Product(plain, false);
    const auto mixed = exact.Product(plain, false);
    QVERIFY(!mixed->IsExact());
    QCOMPARE(RowsOf(*mixed), RowsOf(*expected));
    // In place, the exact operand takes the plain result and drops its fractions.
    exact.Product(plain, true);
    QVERIFY(!exact.IsExact());
    QCOMPARE(RowsOf(exact), RowsOf(*expected));
    // The order of the operands makes no difference: plain plus exact is plain too.
    const auto sum = plain.Sum(ExactByRows("1/3 2/7; -5/9 1/10"), false);
    QVERIFY(!sum->IsExact());
}

void TestRationals::makeExactRefuses_data()
{
    QTest::addColumn<double>("bad");
    QTest::newRow("NaN") << kNaN;
    QTest::newRow("+INF") << kInf;
    QTest::newRow("-INF") << -kInf;
}

void TestRationals::makeExactRefuses()
{
    QFETCH(double, bad);
    // ByRows takes rows, while Data.Items is indexed [column][row], so Items[1][0] is the bad
    // element and Items[0][1] is the 3.0 below 0.1.
    TMatrix m = ByRows({{0.1, bad}, {3.0, 4.0}});
    // One non-finite element makes the whole matrix refuse, and it stays plain with every double
    // untouched.
    m.MakeExact();
    QVERIFY(!m.IsExact());
    QCOMPARE(Q(m.ErrorText), kNotExactable);
    // Compared through Hex because a NaN never equals itself.
    QCOMPARE(Hex(m.Data.Items[0][0]), Hex(0.1));
    QCOMPARE(Hex(m.Data.Items[1][0]), Hex(bad));
    QCOMPARE(m.Data.Items[0][1], 3.0);
}

void TestRationals::makePlainKeepsDoubles()
{
    // 1e-320 is subnormal, and the 30-digit integer cannot be held exactly as a double. Both keep
    // their rounded doubles when the fractions are dropped.
    TMatrix m = ExactByRows("1/3 -2/7; 1e-320 123456789012345678901234567890");
    const auto before = m.Data.Items;
    m.MakePlain();
    QVERIFY(!m.IsExact());
    QVERIFY(m.ExactTexts().empty());
    QCOMPARE(m.Data.Items, before);
}

void TestRationals::setExactTexts_data()
{
    QTest::addColumn<std::vector<std::string>>("texts");
    QTest::addColumn<bool>("accepted");
    // The doubles are 0.1 and the one nearest to 1/3. 3602879701896397/2^55
    // is 0.1's own binary value (Python: Fraction(0.1)).
    const auto row = [](const char* name, std::vector<std::string> texts, bool accepted) {
        QTest::newRow(name) << texts << accepted;
    };
    row("simplest", {"1/10", "1/3"}, true);
    // Any fraction that rounds to the stored double is accepted, not only the simplest one.
    row("decimal and another fraction that rounds there", {"0,1", "33333333333333333/100000000000000000"}, true);
    row("the double's own value", {"3602879701896397/36028797018963968", "1/3"}, true);
    // 1/9 does not round to the stored 1/3, so the whole set of texts is refused and the matrix
    // stays plain.
    row("does not round to the double", {"1/10", "1/9"}, false);
    row("not a number", {"1/10", "x"}, false);
    // There must be one text for each element.
    row("too few", {"1/10"}, false);
}

void TestRationals::setExactTexts()
{
    QFETCH(std::vector<std::string>, texts);
    QFETCH(bool, accepted);
    TMatrix m = ByRows({{0.1, 1.0 / 3.0}});
    QCOMPARE(m.SetExactTexts(texts), accepted);
    QCOMPARE(m.IsExact(), accepted);
    // Whether the texts are accepted or not, the doubles stay as they were.
    QCOMPARE(Hex(m.Data.Items[0][0]), Hex(0.1));
    QCOMPARE(Hex(m.Data.Items[1][0]), Hex(1.0 / 3.0));
    if (accepted) {
        std::vector<std::string> written;
        // Accepted texts are stored in normal form. For example, "0,1" is kept as "1/10".
        for (const std::string& t : texts)
            written.push_back(FractionText(*ParseFraction(t)));
        QCOMPARE(m.ExactTexts(), written);
    }
}

void TestRationals::copiesAreUnaffected()
{
    const std::string original = "1/3 2/7; -5/9 1/10";
    TMatrix a = ExactByRows(original);
    // A copy, an Assign and a round trip through GetSimp must each keep their own fractions.
    TMatrix copy = a;
    TMatrix assigned;
    assigned.Assign(a, false, false);
    TMatrix fromSimp;
    fromSimp.AssignSimp(a.GetSimp(), false, false);
    // The trace runs as follows. (0, 0), 0-based, becomes 1/7. Then (2, 2), 1-based, becomes 1/4,
    // which gives [1/7 2/7; -5/9 1/4]. Swapping the rows gives [-5/9 1/4; 1/7 2/7]. Multiplying by
    // 3 gives [-5/3 3/4; 3/7 6/7]. Finally, 3 columns by 1 row keeps the first row, padded with 0.
    a.SetExactElement(0, 0, {"1", "7"});
    a.SetElement(2, 2, 0.25);
    a.SwapRows(1, 2);
    a.MulNumber(true, 3.0);
    a.SetSize(3, 1);
    QCOMPARE(ExactText(a), std::string("-5/3 3/4 0"));
    QCOMPARE(ExactText(copy), original);
    QCOMPARE(ExactText(assigned), original);
    QCOMPARE(ExactText(fromSimp), original);
    // And the other way: writing to a copy leaves the original alone.
    TMatrix b = ExactByRows(original);
    TMatrix c = b;
    c.SwapColumns(1, 2);
    // Fill stores 0.5 as 1/2 in every element.
    c.Fill(0.5);
    QCOMPARE(ExactText(b), original);
    QCOMPARE(ExactText(c), std::string("1/2 1/2; 1/2 1/2"));
}

void TestRationals::textImport_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("startExact");
    QTest::addColumn<std::string>("expected");
    QTest::addColumn<bool>("formatError");
    // A fraction in the file makes the whole matrix exact, so 0.1 is stored as 1/10 and 5/-7 as
    // -5/7.
    QTest::newRow("fractions make a plain matrix exact") << QByteArray("1/3\t0.1\n-2\t5/-7\n") << false
                                                         << std::string("1/3 1/10; -2 -5/7") << false;
    QTest::newRow("an exact matrix reads decimals exactly")
        << QByteArray("0.1\t2.5e-1\n3\t1e-400\n") << true << std::string("1/10 1/4; 3 1/1" + std::string(400, '0'))
        << false;
    QTest::newRow("an incomplete last row is completed with 0") << QByteArray("1/2\t1/3\n1/4\n") << false
                                                                << std::string("1/2 1/3; 1/4 0") << false;
    QTest::newRow("a zero denominator is a format error") << QByteArray("1/2\t1/0\n") << false << std::string() << true;
    // 1e400 is refused even for an exact matrix, unlike 1e-400, because it lies beyond the range
    // of double.
    QTest::newRow("beyond the range of double is a format error")
        << QByteArray("1/2\t1e400\n") << true << std::string() << true;
    // With no fractions and a plain start the matrix stays plain, and "plain" is what the expected
    // text holds for that case.
    QTest::newRow("plain files stay plain") << QByteArray("0.1\t2\n") << false << std::string("plain") << false;
}

void TestRationals::textImport()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, startExact);
    QFETCH(std::string, expected);
    QFETCH(bool, formatError);
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/import.txt").toStdString();
    // The temporary stream is flushed and closed at the end of this statement, before LoadFromText
    // opens the file. Binary mode writes the newlines unchanged.
    std::ofstream(path, std::ios::binary) << file.toStdString();
    TMatrix m;
    // A 1 × 1 matrix, so that MakeExact has elements to make exact before loading.
    m.SetSize(1, 1);
    if (startExact)
        m.MakeExact();
    m.LoadFromText(path);
    if (formatError) {
        // A format error leaves the fixed message in ErrorText, and the contents are not checked.
        QCOMPARE(Q(m.ErrorText), QString("Ошибка обработки файла! Проверьте формат."));
        return;
    }
    QCOMPARE(m.ErrorText, std::string());
    QCOMPARE(ExactText(m), expected);
}

// Builds main without creating any Qt application object. No test here needs an event loop or a
// GUI.
QTEST_APPLESS_MAIN(TestRationals)
#include "tst_rationals.moc"

// Matrix text in every notation: the matrix each text gives, bit for bit;
// the question a text that reads two ways asks; the offer to skip labels;
// the refusal, with its row and column. Whatever paste has always read
// reads to the same matrix.

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "ClipboardText.h"
#include "EngineTestSupport.h"
#include "MatrixReading.h"
#include "StepTexts.h"

using TRows = QList<QList<double>>;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Storage is indexed column first (`Items[col][row]`), so the outer loop runs over rows and the
// inner loop over columns to give row-major lists; a 2-row, 3-column matrix gives two lists of
// three.
TRows RowsOfMatrix(const TMatrix& m)
{
    TRows rows;
    for (int32_t j = 0; j < m.Data.RowCount; ++j) {
        QList<double> row;
        for (int32_t i = 0; i < m.Data.ColCount; ++i)
            row << m.Data.Items[size_t(i)][size_t(j)];
        rows << row;
    }
    return rows;
}

// Equal bit for bit; any NaN stands for any other of the same sign.
bool SameBits(const TRows& a, const TRows& b)
{
    // Row counts are checked first so that `b[j]` is in range below, and each row's length is
    // checked before its cells are read.
    if (a.size() != b.size())
        return false;
    for (qsizetype j = 0; j < a.size(); ++j) {
        if (a[j].size() != b[j].size())
            return false;
        for (qsizetype i = 0; i < a[j].size(); ++i) {
            const double x = a[j][i];
            const double y = b[j][i];
            // NaNs are matched on sign alone because their payloads can differ between
            // `std::nan("")` and a parsed "nan"; the "-nan" token in `pasteReadingsStand` relies
            // on the sign being kept.
            if (std::isnan(x) || std::isnan(y)) {
                if (!(std::isnan(x) && std::isnan(y) && std::signbit(x) == std::signbit(y)))
                    return false;
            } else if (std::bit_cast<uint64_t>(x) != std::bit_cast<uint64_t>(y)) {
                return false;
            }
        }
    }
    return true;
}

// Seventeen significant digits are enough to tell any two doubles apart, so a failure message
// shows the exact value that was read; rows are joined with "; ".
QString Describe(const TRows& rows)
{
    QStringList lines;
    for (const auto& row : rows) {
        QStringList cells;
        for (double v : row)
            cells << QString::number(v, 'g', 17);
        lines << cells.join(' ');
    }
    return lines.join("; ");
}

// Maps the reading kind onto the strings used in the kind column of `reads_data`; "?" comes back
// only for a value outside the four listed kinds.
const char* KindName(TReadingKind kind)
{
    switch (kind) {
    case TReadingKind::Matrix:
        return "matrix";
    case TReadingKind::TwoReadings:
        return "two";
    case TReadingKind::SkipOffer:
        return "skip";
    case TReadingKind::Refusal:
        return "refusal";
    }
    return "?";
}

} // namespace

// Each `X_data` slot fills a table whose rows Qt runs one by one through the slot `X`; the other
// slots stand alone.
class TestExchangeText : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void nonFiniteRefusedForCells();
    void questionsNameBothSizes();
    void ownLatexReadsBack_data();
    void ownLatexReadsBack();
    void pasteReadingsStand();
    void pasteFractionsStand();
    void sizeRefusedBeforeAllocating();
};

// The exact column holds what `ExactText` must give: "plain" where no exact values are expected,
// otherwise the rationals by rows with "; " between rows. The other column is checked only for two
// readings.
void TestExchangeText::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TRows>("rows");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<TRows>("other");
    // refusal: the refusal; skip: what declining says; two: the two answers.
    QTest::addColumn<QString>("message");

    // Shared by every row whose text should read as [[1, 2], [3, 4]].
    const TRows twoByTwo = {{1, 2}, {3, 4}};
    // Adds a row of kind "matrix"; other and message stay empty because `reads` looks at them only
    // for the "two" and "skip" kinds.
    const auto matrix = [](const char* tag, const QByteArray& text, char separator, const TRows& rows,
                           const QString& exact = "plain") {
        QTest::newRow(tag) << text << separator << "matrix" << rows << exact << TRows{} << QString();
    };
    // Rows and exact text are placeholders here: `reads` compares only the refusal text for this
    // kind and then returns.
    const auto refusal = [](const char* tag, const QByteArray& text, char separator, const QString& message) {
        QTest::newRow(tag) << text << separator << "refusal" << TRows{} << "plain" << TRows{} << message;
    };

    // What paste has always read.
    matrix("tabs", "1\t2\n3\t4", ',', twoByTwo);
    matrix("CR LF", "1\t2\r\n3\t4\r\n", ',', twoByTwo);
    matrix("byte order mark", "\xEF\xBB\xBF" "1\t2\n3\t4", ',', twoByTwo);
    // Under the period separator, runs of spaces separate cells, and the trailing blank lines add
    // no rows.
    matrix("runs of spaces", "  1    2 \n3 4\n\n", '.', twoByTwo);
    // With the comma as decimal separator, semicolons split cells and commas are decimals: "-2,25"
    // reads as -2.25.
    matrix("semicolons, decimal commas", "1,5;-2,25\n3;4", ',', {{1.5, -2.25}, {3, 4}});
    // Under the period separator, commas split cells, giving three columns per row.
    matrix("commas under the period", "1,2,3\n4,5,6", '.', {{1, 2, 3}, {4, 5, 6}});
    matrix("period decimals under the comma, tabs", "0.1\t-2.5e-3", ',', {{0.1, -0.0025}});
    matrix("exponents and signs", "1e-05\t1,5E+20\t+7", ',', {{1e-5, 1.5e20, 7}});
    matrix("non-finite words", "INF\t-inf\tnan", ',', {{kInf, -kInf, std::nan("")}});
    // 1e-400 is below the smallest subnormal double, so it reads as zero with its sign kept;
    // `SameBits` insists on -0.0 for the second cell.
    matrix("underflow reads as zero", "1e-400\t-1e-400", ',', {{0.0, -0.0}});
    // What paste refused and the reader takes.
    matrix("decimal comma with tabs: no question", "1,5\t2,5\n3,5\t4,5", ',', {{1.5, 2.5}, {3.5, 4.5}});
    matrix("comma CSV of periods under the comma", "1.5,2.5\n3.5,-4", ',', {{1.5, 2.5}, {3.5, -4}});
    // Quotes are stripped before reading, and the same no-break thousands separator as in the next
    // row joins "1" and "234,5" into 1234.5.
    matrix("quoted CSV fields", "\"-2,5\";\"3\"\n4;\"1\xC2\xA0" "234,5\"", ',', {{-2.5, 3}, {4, 1234.5}});
    matrix("quoted fields with commas under the period", "\"1,5\",2\r\n3,\"4\"\r\n", ',', {{1.5, 2}, {3, 4}});
    matrix("no-break thousands", "1\xC2\xA0" "234\xC2\xA0" "567,89\t-3", ',', {{1234567.89, -3}});
    matrix("narrow no-break and thin thousands", "1\xE2\x80\xAF" "000\t1\xE2\x80\x89" "000.5", '.', {{1000, 1000.5}});
    matrix("Unicode minus", "\xE2\x88\x92" "2,5\t\xE2\x88\x92" "1e\xE2\x88\x92" "3", ',', {{-2.5, -0.001}});
    // 1.1 / 100 in double is 0.011000000000000001; read with the exponent
    // lowered it is the double nearest 0.011.
    matrix("percentages", "12,5%\t50%\t-3%\t1,1%\t2e1%", ',', {{0.125, 0.5, -0.03, 0.011, 0.2}});
    // A tab at the end of every line adds no empty column.
    matrix("trailing separators", "1\t2\t\n3\t4\t\n", ',', twoByTwo);
    matrix("leading blank lines", "\n  \n1;2\n3;4", ',', twoByTwo);
    // Reading the comma as a separator would leave a cell "05", and a leading zero marks the comma
    // as a decimal: 1.05 and 2.5, with no question.
    matrix("a comma with a leading zero is a decimal", "1,05\n2,5", ',', {{1.05}, {2.5}});
    matrix("comma decimals between spaces", "1,5 2,5\n3,5 4,5", ',', {{1.5, 2.5}, {3.5, 4.5}});
    // Two commas in one cell cannot both be decimals, so the line splits into 1, 05 and 2, and
    // "05" reads as 5.
    matrix("the only reading stands, leading zero or not", "1,05,2", ',', {{1, 5, 2}});
    // Once a fraction appears, the matrix is exact: "-2/4" reduces to -1/2 and "0,5" becomes 1/2
    // in the exact text, while the doubles stay 1/3, -0.5, 0.5 and 2.
    matrix("fractions", "1/3\t-2/4\n0,5\t2", ',', {{1.0 / 3, -0.5}, {0.5, 2}}, "1/3 -1/2; 1/2 2");
    matrix("fractions, period", "1/2 0.25", '.', {{0.5, 0.25}}, "1/2 1/4");
    // Among fractions a percentage becomes a rational too: 12,5% is 1/8.
    matrix("a percentage among fractions", "12,5%\t1/3", ',', {{0.125, 1.0 / 3}}, "1/8 1/3");

    // Notations.
    matrix("Python", "[[1, 2], [3, 4]]", ',', twoByTwo);
    matrix("Python, period", "[[1.5, -2], [3e2, 4]]", '.', {{1.5, -2}, {300, 4}});
    // A flat list is one row, here 1 × 3.
    matrix("Python flat list: a row", "[1, 2, 3]", ',', {{1, 2, 3}});
    // The `array(` wrapper and the dtype argument are dropped, and "1." and "-3." read as whole
    // numbers.
    matrix("NumPy array with dtype", "array([[ 1. ,  2.5],\n       [-3. ,  4. ]], dtype=float32)", ',',
           {{1, 2.5}, {-3, 4}});
    matrix("np.array", "np.array([[1, 2], [3, 4]])", '.', twoByTwo);
    // NumPy's printed form has no commas between elements; spaces split the cells even though ','
    // is the user's decimal mark.
    matrix("NumPy printed", "[[1.  2.5]\n [3.  4. ]]", ',', {{1, 2.5}, {3, 4}});
    matrix("Octave, spaces and semicolons", "[1 2; 3 4]", ',', twoByTwo);
    matrix("Octave, commas", "[1, 2; 3, 4]", ',', twoByTwo);
    matrix("MATLAB assignment, new lines", "A = [1.5 -2\n     3 4];", ',', {{1.5, -2}, {3, 4}});
    // In Mathematica notation "*^" introduces the exponent: 4.5*^-3 is 0.0045.
    matrix("Mathematica", "{{1, 2}, {3, 4.5*^-3}}", ',', {{1, 2}, {3, 0.0045}});
    matrix("Mathematica fractions", "{{1/2, 1}, {0, -3/4}}", '.', {{0.5, 1}, {0, -0.75}}, "1/2 1; 0 -3/4");
    // "0{,}5" is the braced decimal comma of LaTeX, and `\frac` with a leading minus gives -1/3
    // exactly.
    matrix("LaTeX pmatrix with fractions", "\\begin{pmatrix}\n1 & -\\frac{1}{3} \\\\\n0{,}5 & 2\n\\end{pmatrix}", ',',
           {{1, -1.0 / 3}, {0.5, 2}}, "1 -1/3; 1/2 2");
    matrix("LaTeX bmatrix", "$\\begin{bmatrix} 1.5 & 2 \\\\ 3 & 4 \\end{bmatrix}$", ',', {{1.5, 2}, {3, 4}});
    // `\dfrac` and `\tfrac` read like `\frac`, and a `\\` just before `\end` adds no empty row.
    matrix("LaTeX vmatrix, dfrac", "\\[\\begin{vmatrix} \\dfrac{1}{2} & 0 \\\\ 0 & \\tfrac{-3}{4} \\\\ \\end{vmatrix}\\]",
           '.', {{0.5, 0}, {0, -0.75}}, "1/2 0; 0 -3/4");
    // "1{,}5 \cdot 10^{-3}" reads as 1.5 × 10⁻³ = 0.0015.
    matrix("LaTeX Bmatrix, cdot 10^", "\\begin{Bmatrix} 1{,}5 \\cdot 10^{-3} & 2 \\end{Bmatrix}", ',', {{0.0015, 2}});
    // The column spec {cc|c} and the `\left( … \right)` delimiters are skipped; only the cells
    // count.
    matrix("LaTeX array", "\\left(\\begin{array}{cc|c}\n1 & 2 & 3 \\\\\n4 & 5 & 6\n\\end{array}\\right)", ',',
           {{1, 2, 3}, {4, 5, 6}});
    matrix("LaTeX bare rows", "1 & 2 \\\\ 3 & 4", ',', twoByTwo);
    // The optional spacing "[2pt]" after a row end is skipped rather than read as a cell.
    matrix("LaTeX matrix, spacing after the row end", "\\begin{matrix} 1 & 2 \\\\[2pt] 3 & 4 \\end{matrix}", ',', twoByTwo);
    // The header row "a | b" and the alignment row are dropped without a skip offer; "2,5" reads
    // with the comma as decimal.
    matrix("Markdown", "| a | b |\n|---|:---:|\n| 1 | 2,5 |\n| 3 | 4 |\n", ',', {{1, 2.5}, {3, 4}});
    matrix("org table with a header", "| x | y |\n|---+---|\n| 1 | 2 |\n| 3 | 4 |", ',', twoByTwo);
    matrix("org table without a header", "|---+---|\n| 1 | 2 |\n| 3 | 4 |\n|---+---|", ',', twoByTwo);

    // Two readings: the user's own first.
    QTest::newRow("1,2 / 3,4 under the comma")
        << QByteArray("1,2\n3,4") << ',' << "two" << TRows{{1.2}, {3.4}} << "plain" << twoByTwo << "2 × 1|2 × 2";
    // The same text under the period separator puts the 2 × 2 split reading first.
    QTest::newRow("1,2 / 3,4 under the period")
        << QByteArray("1,2\n3,4") << '.' << "two" << twoByTwo << "plain" << TRows{{1.2}, {3.4}} << "2 × 2|2 × 1";
    // Even a single cell is ambiguous: 1.5 as 1 × 1, or 1 and 5 as 1 × 2.
    QTest::newRow("one number under the comma")
        << QByteArray("1,5") << ',' << "two" << TRows{{1.5}} << "plain" << TRows{{1, 5}} << "1 × 1|1 × 2";
    // Under the period separator the commas first split the cells, giving 1 × 4; the decimal-comma
    // reading 1.5, 2.5 comes second as 1 × 2.
    QTest::newRow("Russian spreadsheet text under the period")
        << QByteArray("1,5\t2,5") << '.' << "two" << TRows{{1, 5, 2, 5}} << "plain" << TRows{{1.5, 2.5}}
        << "1 × 4|1 × 2";

    // Labels before the numbers.
    QTest::newRow("header row") << QByteArray("x;y\n1;2\n3;4") << ',' << "skip" << twoByTwo << "plain" << TRows{}
                                << "Строка 1, столбец 1: «x» — не число.";
    QTest::newRow("label column") << QByteArray("a\t1\t2\nb\t3\t4") << ',' << "skip" << twoByTwo << "plain"
                                  << TRows{} << "Строка 1, столбец 1: «a» — не число.";
    // The header row begins with a tab, so column 1 is empty and the first label named is "x" in
    // column 2.
    QTest::newRow("header and labels") << QByteArray("\tx\ty\na\t1\t2\nb\t3\t4") << ',' << "skip" << twoByTwo
                                       << "plain" << TRows{} << "Строка 1, столбец 2: «x» — не число.";
    // After the quoted header, the rows use period decimals with comma separators even though the
    // user's mark is ','.
    QTest::newRow("CSV header with quotes") << QByteArray("\"Столбец 1\",\"Столбец 2\"\n1.5,2\n3,4") << ',' << "skip"
                                            << TRows{{1.5, 2}, {3, 4}} << "plain" << TRows{}
                                            << "Строка 1, столбец 1: «Столбец 1» — не число.";

    // Refusals name the row and column.
    refusal("a word", "1\t2\n3\tabc", ',', "Строка 2, столбец 2: «abc» — не число.");
    refusal("a word in the first row", "1\tabc\n3\t4", ',', "Строка 1, столбец 2: «abc» — не число.");
    // The first row fixes the width at 3, so the refusal points at column 3 of row 2, the first
    // missing cell.
    refusal("row too short", "1\t2\t3\n4\t5", ',',
            "Строка 2, столбец 3: не хватает чисел — в этой строке их 2, а в первой 3.");
    refusal("empty cell", "1\t\t3", ',', "Строка 1, столбец 2: пустая ячейка.");
    // Blank lines before the numbers (row "leading blank lines") or after them are allowed; one
    // between rows is refused.
    refusal("empty line inside", "1\n\n2", ',', "Строка 2, столбец 1: пустая строка.");
    // Unlike underflow, which reads as zero, a magnitude beyond the double range is refused.
    refusal("beyond double", "1\t-1e400", ',', "Строка 1, столбец 2: число «-1e400» слишком велико по модулю.");
    refusal("nothing", " \n ", ',', "Строка 1, столбец 1: в тексте нет чисел.");
    refusal("text only", "a\tb\nc\td", ',', "Строка 1, столбец 1: «a» — не число.");
    // A thousands separator counts only between digits; at the end of a cell it leaves the cell
    // unreadable.
    refusal("thousands space not between digits", "5\t1\xC2\xA0", ',', "Строка 1, столбец 2: «1\xC2\xA0» — не число.");
    refusal("Python row too short", "[[1, 2], [3]]", ',',
            "Строка 2, столбец 2: не хватает чисел — в этой строке их 1, а в первой 2.");
    refusal("Python word", "[[1, 2], [3, x]]", '.', "Строка 2, столбец 2: «x» — не число.");
    refusal("bracket not closed", "[[1, 2], [3, 4]", ',', "Строка 2, столбец 3: скобка «[» не закрыта.");
    refusal("three dimensions", "[[[1]]]", ',',
            "Строка 1, столбец 1: в тексте массив больше чем двух измерений, а матрица двумерна.");
    refusal("LaTeX word", "\\begin{pmatrix} 1 & a \\\\ 2 & 3 \\end{pmatrix}", ',',
            "Строка 1, столбец 2: «a» — не число.");
    refusal("two LaTeX matrices", "\\begin{pmatrix} 1 \\end{pmatrix} \\begin{pmatrix} 2 \\end{pmatrix}", ',',
            "Строка 1, столбец 1: в тексте несколько матриц LaTeX — скопируйте одну.");
    // Exact matrices hold only finite rationals, so an infinity next to a fraction is refused
    // rather than read as a double.
    refusal("infinity among fractions", "1/3\tinf", ',',
            "Строка 1, столбец 2: «inf» — не конечное число, а среди дробей бывают только конечные.");
    // A zero denominator makes the cell no number at all.
    refusal("division by zero", "1/0\t2", ',', "Строка 1, столбец 1: «1/0» — не число.");
}

void TestExchangeText::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(QString, kind);
    QFETCH(TRows, rows);
    QFETCH(QString, exact);
    QFETCH(TRows, other);
    QFETCH(QString, message);

    // The view points into `text`, which outlives the call.
    const TMatrixReading reading = ReadMatrixText(std::string_view(text.constData(), size_t(text.size())), separator);
    QCOMPARE(QString(KindName(reading.Kind)), kind);
    if (kind == "refusal") {
        QCOMPARE(Q(reading.Refusal), message);
        return;
    }
    // On failure the matrix actually read is printed at 17 digits.
    QVERIFY2(SameBits(RowsOfMatrix(reading.Matrix), rows), qPrintable(Describe(RowsOfMatrix(reading.Matrix))));
    QCOMPARE(Q(ExactText(reading.Matrix)), exact);
    // Two readings also carry the alternative matrix and the two answers, compared in the
    // "first|second" form of the table.
    if (kind == "two") {
        QVERIFY2(SameBits(RowsOfMatrix(reading.Other), other), qPrintable(Describe(RowsOfMatrix(reading.Other))));
        QCOMPARE(Q(reading.FirstAnswer + "|" + reading.SecondAnswer), message);
    }
    // A skip offer keeps what declining says in `Refusal` and must ask a question.
    if (kind == "skip") {
        QCOMPARE(Q(reading.Refusal), message);
        QVERIFY(!reading.Question.empty());
    }
}

// With `TNonFinite::Refuse` an infinity is refused, where the default reading accepts it (row
// "non-finite words"); the message names the cell.
void TestExchangeText::nonFiniteRefusedForCells()
{
    const TMatrixReading reading = ReadMatrixText("1\t-INF", ',', TNonFinite::Refuse);
    QCOMPARE(reading.Kind, TReadingKind::Refusal);
    QCOMPARE(Q(reading.Refusal), "Строка 1, столбец 2: «-INF» — не конечное число, в ячейку его вставить нельзя.");
}

// The question names the split reading (2 × 2) before the decimal one (2 × 1), while `FirstAnswer`
// under ',' is the decimal reading.
void TestExchangeText::questionsNameBothSizes()
{
    const TMatrixReading reading = ReadMatrixText("1,2\n3,4", ',');
    QCOMPARE(Q(reading.Question), "Запятые в тексте можно понять двумя способами: если запятая разделяет числа, "
                                  "получится матрица 2 × 2, а если это десятичный знак — матрица 2 × 1. Какую взять?");
    // The header question quotes the first label and gives the size of what is left after
    // skipping.
    const TMatrixReading header = ReadMatrixText("x;y\n1;2\n3;4", ',');
    QCOMPARE(Q(header.Question),
             "В первой строке не числа, а подписи («x»…). Пропустить её и взять матрицу 2 × 2 из остальных строк?");
}

void TestExchangeText::ownLatexReadsBack_data()
{
    QTest::addColumn<QStringList>("cells");   // by rows, ';' between rows
    QTest::addColumn<int>("cols");
    QTest::addColumn<TRows>("rows");
    QTest::addColumn<QString>("exact");

    // Cell texts as the grid shows them: decimal comma, the typographic minus.
    QTest::newRow("decimals") << QStringList{"0,333", "−1,5", "2", "1,23E-5"} << 2
                              << TRows{{0.333, -1.5}, {2, 1.23e-5}} << "plain";
    QTest::newRow("fractions") << QStringList{"13/9", "−1/3", "0", "5"} << 2 << TRows{{13.0 / 9, -1.0 / 3}, {0, 5}}
                               << "13/9 -1/3; 0 5";
    // Twelve columns, one row, holding 1 to 12; the row tag expects this width to come out as an
    // array.
    QStringList wide;
    TRows wideRows{{}};
    for (int k = 1; k <= 12; ++k) {
        wide << QString::number(k);
        wideRows[0] << double(k);
    }
    QTest::newRow("12 columns: an array") << wide << 12 << wideRows << "plain";
}

// The flat cell list is cut into rows of `cols`: for four cells and `cols` 2, k = 0 and k = 2 each
// start a new row, giving [0,1] and [2,3]. On failure the LaTeX and the refusal are shown.
void TestExchangeText::ownLatexReadsBack()
{
    QFETCH(QStringList, cells);
    QFETCH(int, cols);
    QFETCH(TRows, rows);
    QFETCH(QString, exact);
    std::vector<std::vector<std::string>> texts;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        if (k % cols == 0)
            texts.emplace_back();
        texts.back().push_back(cells[k].toStdString());
    }
    const std::string latex = LatexMatrix(texts);
    const TMatrixReading reading = ReadMatrixText(latex, ',');
    QVERIFY2(reading.Kind == TReadingKind::Matrix, (latex + "\n" + reading.Refusal).c_str());
    QVERIFY2(SameBits(RowsOfMatrix(reading.Matrix), rows), qPrintable(Describe(RowsOfMatrix(reading.Matrix))));
    QCOMPARE(Q(ExactText(reading.Matrix)), exact);
}

// Random texts of the kinds paste reads: whenever ReadClipboardText takes
// one, the reader gives its matrix, alone or as the first of two readings.
void TestExchangeText::pasteReadingsStand()
{
    // A fixed seed makes every run build the same texts.
    std::mt19937 random(28);
    // The tokens mix plain numbers, comma-decimal and comma-split forms, quoted cells, percentages
    // and words, so some texts are ambiguous and some are refused.
    const char* const tokens[] = {"1", "-2", "0,5", "0.25", "1,2", "3,05", "1e-3", "-7,5E+2", "12", "INF", "-nan",
                                  "x", "1.5,2", "\"3\"", "4%", "007", ",", "1,000", ".5", "+0"};
    // Separators include commas, so comma splits collide with decimal commas.
    const char* const separators[] = {"\t", ";", " ", "  ", ",", ", ", " \t"};
    int compared = 0;
    int questions = 0;
    for (int round = 0; round < 20000; ++round) {
        const int rows = 1 + int(random() % 4);
        const int cols = 1 + int(random() % 4);
        std::string text;
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < cols; ++i) {
                if (i > 0)
                    text += separators[random() % std::size(separators)];
                text += tokens[random() % std::size(tokens)];
            }
            // One line in five ends with CR LF.
            text += random() % 5 == 0 ? "\r\n" : "\n";
        }
        for (const char separator : {',', '.'}) {
            const TClipboardRead paste = ReadClipboardText(text, separator, TNonFinite::Accept);
            // Only texts that paste takes are compared; the reader may take more than paste does.
            if (!paste.Ok())
                continue;
            TMatrix expected;
            expected.Data = paste.Block;
            const TMatrixReading reading = ReadMatrixText(text, separator);
            QVERIFY2(reading.Kind == TReadingKind::Matrix || reading.Kind == TReadingKind::TwoReadings,
                     (text + " → " + reading.Refusal).c_str());
            // Paste never gives exact values, so the reader's matrix must not be exact and must
            // equal paste's block bit for bit.
            QVERIFY2(!reading.Matrix.IsExact() && SameBits(RowsOfMatrix(reading.Matrix), RowsOfMatrix(expected)),
                     text.c_str());
            ++compared;
            questions += reading.Kind == TReadingKind::TwoReadings;
        }
    }
    // The table must have tried both kinds of answer.
    QVERIFY(compared > 1000);
    QVERIFY(questions > 100);
}

// Paste's fractions: cells between tabs, each ParseFraction's value made an
// element with SetExactElement. The reader gives the same rationals and doubles.
void TestExchangeText::pasteFractionsStand()
{
    // Fixed seed, so the texts repeat between runs.
    std::mt19937 random(53);
    // Decimal tokens of both marks sit among fractions; the last token has a denominator above the
    // 64-bit integer range.
    const char* const tokens[] = {"1/3", "-2/4", "0,1", "0.1", "5", "-7/9", "1e-3", "22/7", "1/1000000000000000000000"};
    for (int round = 0; round < 500; ++round) {
        const int rows = 1 + int(random() % 3);
        const int cols = 1 + int(random() % 3);
        // Every text starts with 1/7, so each one holds a fraction and the expected matrix is
        // exact from its first cell.
        std::string text = "1/7";
        TMatrix expected;
        // `SetSize` takes the column count first, as `SetExactElement` takes the column index
        // first.
        expected.SetSize(cols, rows);
        expected.SetExactElement(0, 0, *ParseFraction("1/7"));
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < cols; ++i) {
                if (i == 0 && j == 0)
                    continue;
                const char* token = tokens[random() % std::size(tokens)];
                // Tabs split cells within a row; a new line starts each row after the first.
                text += std::string(i > 0 ? "\t" : "\n") + token;
                expected.SetExactElement(i, j, *ParseFraction(token));
            }
        }
        // Under both separators, "0,1" and "0.1" between tabs must give the same rationals and the
        // same doubles as `ParseFraction`.
        for (const char separator : {',', '.'}) {
            const TMatrixReading reading = ReadMatrixText(text, separator);
            QVERIFY2(reading.Kind == TReadingKind::Matrix, text.c_str());
            QCOMPARE(ExactText(reading.Matrix), ExactText(expected));
            QVERIFY2(SameBits(RowsOfMatrix(reading.Matrix), RowsOfMatrix(expected)), text.c_str());
        }
    }
}

// 20000 cells in one row pass the 16384-column limit, and the refusal names column 16385, the
// first beyond it; 1048577 lines pass the 1048576-row limit the same way.
void TestExchangeText::sizeRefusedBeforeAllocating()
{
    const std::string wide = QStringLiteral("1\t").repeated(20000).toStdString();
    QCOMPARE(Q(ReadMatrixText(wide, ',').Refusal), "Строка 1, столбец 16385: слишком много столбцов — не больше 16384.");
    const std::string tall = QStringLiteral("1\n").repeated(1048577).toStdString();
    QCOMPARE(Q(ReadMatrixText(tall, ',').Refusal), "Строка 1048577, столбец 1: слишком много строк — не больше 1048576.");
}

// The tests need no GUI application, only the event-free test runner.
QTEST_GUILESS_MAIN(TestExchangeText)
#include "tst_exchange_text.moc"

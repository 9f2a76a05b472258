// Matrices in and out through the worksheet's own keys and menus: Ctrl+V of
// every notation and of a spreadsheet's values, the question a text that
// reads two ways asks, the offer to skip labels, refusals, paste into edited
// cells, «Загрузить из файла...», what «Копировать» gives spreadsheets, and
// «Сохранить матрицу в файл...» in every format, read back by the reader and
// byte for byte the files NumPy, SciPy and Calc were shown to read
// (tests/data/exchange, tests/make_exchange_data.py).

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <bit>
#include <cmath>

#include "EngineTestSupport.h"
#include "MatrixReading.h"
#include "MatrixWriting.h"
#include "TileMenuFixture.h"
#include "tools/ExchangeExpected.h"
#include "tools/ExchangeSamples.h"

using Values = QList<double>;
// Clipboard formats: MIME type, bytes.
using TFormats = QList<QPair<QString, QByteArray>>;

namespace {

// The directory of reference files, taken from the EXCHANGE_DATA macro that the build defines.
const QString kData = QStringLiteral(EXCHANGE_DATA);
// Distinct from the answers that rows give (0, 1, and -1 for Esc), so it marks a row where no
// choice is queued and none may be asked.
constexpr int kNoQuestion = -2;

// A file that cannot be opened stops the whole run with qFatal, because the rows built from it
// would be meaningless.
QByteArray DataBytes(const QString& name)
{
    QFile file(kData + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    return file.readAll();
}

// Looks the name up among the recorded expected readings and returns its doubles row after row. A
// missing entry is fatal, like a missing data file.
Values ExpectedByRows(const QString& name)
{
    const std::optional<TExpectedReading> expected = ExpectedReading(kData, name, ',');
    if (!expected)
        qFatal("%s is not in expected.txt", qPrintable(name));
    return expected->ByRows;
}

// Items is indexed by column first, then row, so the loops swap the order. A 2 x 2 matrix stored
// by columns as 1, 2, 3, 4 reads back here as 1, 3, 2, 4.
Values ByRows(const TMatrix& m)
{
    Values values;
    for (int32_t j = 0; j < m.Data.RowCount; ++j)
        for (int32_t i = 0; i < m.Data.ColCount; ++i)
            values << m.Data.Items[size_t(i)][size_t(j)];
    return values;
}

// Equal bit for bit.
bool SameBits(const Values& a, const Values& b)
{
    // Lists of different length can never match, and returning early also keeps b[k] in range.
    if (a.size() != b.size())
        return false;
    // Compares the stored bits rather than using ==, so -0.0 differs from 0.0 and a value off by
    // one unit in the last place is caught.
    for (qsizetype k = 0; k < a.size(); ++k)
        if (std::bit_cast<quint64>(a[k]) != std::bit_cast<quint64>(b[k]))
            return false;
    return true;
}

// Seventeen significant digits are enough to tell apart any two distinct doubles, so a failure
// message shows exactly which value differs.
QString Describe(const Values& values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'g', 17);
    return texts.join(QLatin1Char(' '));
}

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

// Every format goes into one QMimeData, so a paste can choose among them, for example HTML over
// plain text. The clipboard takes ownership of the object.
void SetClipboard(const TFormats& formats)
{
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : formats)
        data->setData(type, bytes);
    Clipboard()->setMimeData(data);
}

// Returns an empty array instead of failing, so a missing file shows up as a failed comparison
// rather than an abort.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWorksheetExchange : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // The sheet itself takes the focus, so Ctrl+V reaches the worksheet's paste and not a tile's.
    void PasteOnSheet()
    {
        TTileMenuFixture::Focus(f.sheet);
        QTest::keyClick(f.sheet, Qt::Key_V, Qt::ControlModifier);
    }
    // A focused 3 x 3 tile of 1 .. 9 (by columns) in edit mode.
    TMatrixGrid* EditedGrid()
    {
        // The log is cleared after N2, so later checks on messages and prompts see only what the
        // paste or load produced.
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
        f.Trigger("N2");
        f.platform.ClearLog();
        return tile->Grid();
    }
    // The question asked, if one was: its answers, and its caption is `caption`.
    void CheckQuestion(const QString& answers, const QString& caption)
    {
        // Finds the first prompt of the Choice kind. Its Initial holds the answers joined by '|',
        // and an empty answers argument means no such prompt may exist.
        const auto& prompts = f.platform.Prompts();
        const auto choice = std::find_if(prompts.begin(), prompts.end(),
                                         [](const TShownPrompt& p) { return p.Kind == TPromptKind::Choice; });
        if (answers.isEmpty()) {
            QVERIFY(choice == prompts.end());
            return;
        }
        QVERIFY(choice != prompts.end());
        QCOMPARE(choice->Initial, answers);
        QCOMPARE(choice->Caption, caption);
        QVERIFY(!choice->Text.isEmpty());
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // Any problem the platform recorded fails the test, and the recorded text is shown.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    // Ctrl+V on the worksheet: the tile each clipboard makes, the question it
    // asks (answered as the row says), or the box that refuses it.
    void paste_data()
    {
        QTest::addColumn<TFormats>("clipboard");
        QTest::addColumn<int>("choice");        // the answer given; kNoQuestion: none may be asked
        QTest::addColumn<QString>("answers");   // the question's answers
        QTest::addColumn<QString>("box");       // the refusal
        QTest::addColumn<int>("cols");          // 0: no tile
        QTest::addColumn<Values>("byRows");
        QTest::addColumn<QString>("exact");

        // Wraps a text as the only clipboard format, which is text/plain.
        const auto text = [](const QByteArray& t) { return TFormats{{QStringLiteral("text/plain"), t}}; };
        const Values mixed{1, 2.5, -3, 4};
        // A tile row asks no question and shows no box. An exact text of "plain" stands for a tile
        // without fractions.
        const auto tile = [](const char* tag, const TFormats& clipboard, int cols, const Values& byRows,
                             const QString& exact = QStringLiteral("plain")) {
            QTest::newRow(tag) << clipboard << kNoQuestion << QString() << QString() << cols << byRows << exact;
        };
        // The same 2 x 2 matrix written in several notations, all of which must read to 1, 2.5,
        // -3, 4 by rows.
        tile("Python", text("[[1, 2.5], [-3, 4]]"), 2, mixed);
        tile("NumPy", text("array([[ 1. ,  2.5],\n       [-3. ,  4. ]])"), 2, mixed);
        tile("Octave", text("[1 2.5; -3 4]"), 2, mixed);
        tile("Mathematica", text("{{1, 2.5}, {-3, 4}}"), 2, mixed);
        tile("Markdown, the Unicode minus", text("| a | b |\n|---|---|\n| 1 | 2,5 |\n| \xE2\x88\x92" "3 | 4 |\n"), 2,
             mixed);
        // \frac and 0{,}5 are read as fractions, so the tile is exact and its exact text keeps 1/2
        // rather than the double 0.5.
        tile("LaTeX fractions: an exact tile",
             text("\\begin{pmatrix} 1 & -\\frac{1}{3} \\\\ 0{,}5 & 2 \\end{pmatrix}"), 2, {1, -1.0 / 3, 0.5, 2},
             "1 -1/3; 1/2 2");
        // The non-breaking space groups thousands, 12,5% reads as 0.125, and the quoted "-3" is
        // unquoted.
        tile("spreadsheet CSV: quotes, thousands, percent",
             text("1\xC2\xA0" "234,5;12,5%\r\n\"-3\";4\r\n"), 2, {1234.5, 0.125, -3, 4});
        // When the HTML holds no usable values the paste falls back to the plain text, so 1 tab 2
        // gives one row of two.
        tile("HTML without values: the text",
             TFormats{{QStringLiteral("text/html"), "<table><tr><td>9</td></tr></table>"},
                      {QStringLiteral("text/plain"), "1\t2"}},
             2, {1, 2});

        // 1,2 can be one number with a decimal comma or two numbers. Answer 0 picks the first
        // choice, a 2 x 1 of 1.2 and 3.4; answer 1 picks a 2 x 2; -1 (Esc) makes nothing.
        const QByteArray twoWays = "1,2\n3,4";
        QTest::newRow("two readings: decimal commas")
            << text(twoWays) << 0 << "2 × 1|2 × 2" << QString() << 1 << Values{1.2, 3.4} << "plain";
        QTest::newRow("two readings: separating commas")
            << text(twoWays) << 1 << "2 × 1|2 × 2" << QString() << 2 << Values{1, 2, 3, 4} << "plain";
        QTest::newRow("two readings: Esc") << text(twoWays) << -1 << "2 × 1|2 × 2" << QString() << 0 << Values{}
                                           << "plain";
        // The x;y line is a label row. Answer 0 skips it and keeps the numbers; answer 1 cancels,
        // so no tile is made.
        QTest::newRow("a header row skipped") << text("x;y\n1;2\n3;4") << 0 << "Пропустить|Отмена" << QString() << 2
                                              << Values{1, 2, 3, 4} << "plain";
        QTest::newRow("a header row kept: nothing") << text("x;y\n1;2\n3;4") << 1 << "Пропустить|Отмена" << QString()
                                                    << 0 << Values{} << "plain";
        // The refusal names the row and column of the first item that is not a number, and no tile
        // is made.
        QTest::newRow("refused: row and column")
            << text("[[1, 2], [3, x]]") << kNoQuestion << QString() << "Строка 2, столбец 2: «x» — не число." << 0
            << Values{} << "plain";
        // Calc's own clipboard: its HTML holds 1234567,891 where the text
        // shows 1 234 567,89, and 0,125 for 12,50%.
        QTest::newRow("Calc: the values, not the digits shown")
            << TFormats{{QStringLiteral("text/html"), DataBytes(QStringLiteral("calc_ru.html"))},
                        {QStringLiteral("text/plain"), "Длина\tДоля\tЦелое\tТреть\n1\xC2\xA0" "234\xC2\xA0" "567,89\t"
                                                       "12,50%\t-1000000\t0,333333333333333\n-0,01\t3,33%\t0,1\t"
                                                       "0,666666666666667\n"}}
            << 0 << "Пропустить|Отмена" << QString() << 4 << ExpectedByRows(QStringLiteral("calc_ru.html"))
            << "plain";
    }
    // Answers are queued before the paste because the platform replies to prompts from its queue.
    // The name "P" is queued only when a tile is expected.
    void paste()
    {
        QFETCH(TFormats, clipboard);
        QFETCH(int, choice);
        QFETCH(QString, answers);
        QFETCH(QString, box);
        QFETCH(int, cols);
        QFETCH(Values, byRows);
        QFETCH(QString, exact);

        SetClipboard(clipboard);
        if (choice != kNoQuestion)
            f.platform.QueueChoice(choice);
        if (cols > 0)
            f.platform.QueueInput(QStringLiteral("P"));
        PasteOnSheet();

        CheckQuestion(answers, QStringLiteral("Вставка"));
        if (box.isEmpty()) {
            QVERIFY(f.platform.Messages().empty());
        } else {
            QCOMPARE(f.platform.Messages().size(), size_t(1));
            QCOMPARE(f.platform.Messages()[0].Text, box);
            QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Вставка"));
        }
        // A tile and the sheet's modified flag both come only from a successful paste. A refusal
        // or a cancel leaves both untouched.
        QCOMPARE(f.sheet->MatrixList.Count(), cols > 0 ? 1 : 0);
        QCOMPARE(f.sheet->Modified, cols > 0);
        if (cols == 0)
            return;
        const TMatrix& m = *f.sheet->MatrixList[0].Object;
        QCOMPARE(m.Data.ColCount, cols);
        QVERIFY2(SameBits(ByRows(m), byRows), qPrintable(Describe(ByRows(m))));
        // The exact text must match too, so a reading that should keep fractions cannot quietly
        // turn into doubles.
        QCOMPARE(Q(ExactText(m)), exact);
    }

    // Ctrl+V into the cells of an edited tile, from its current cell; the
    // pasted texts read back as typed ones when saved.
    void pasteIntoCells_data()
    {
        QTest::addColumn<TFormats>("clipboard");
        QTest::addColumn<QPoint>("current");   // column, row
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Values>("saved");   // column after column
        QTest::addColumn<bool>("exact");

        // Pasted at column 0, row 0, the 2 x 2 block replaces the top-left cells only. Column
        // after column this gives 10, 30, 3, 20, 40, 6, 7, 8, 9.
        QTest::newRow("Python")
            << TFormats{{QStringLiteral("text/plain"), "[[10, 20], [30, 40]]"}} << QPoint(0, 0) << kNoQuestion
            << QString() << Values{10, 30, 3, 20, 40, 6, 7, 8, 9} << false;
        // At column 1, row 2, the one-row paste writes 1/3 there and -1/2 into column 2, row 2.
        // Those are positions 5 and 8 in column order, and the fractions make the tile exact.
        QTest::newRow("fractions make the tile exact")
            << TFormats{{QStringLiteral("text/plain"), "1/3\t-1/2"}} << QPoint(1, 2) << kNoQuestion << QString()
            << Values{1, 2, 3, 4, 5, 1.0 / 3, 7, 8, -0.5} << true;
        const Values calc = ExpectedByRows(QStringLiteral("calc_ru.html"));
        // Calc's table has four columns, but the tile has three. Rows 0 and 1 take calc[0..2] and
        // calc[4..6], and calc[3] and calc[7] fall outside, which is the 2 reported.
        QTest::newRow("Calc's values, its labels skipped, one column out")
            << TFormats{{QStringLiteral("text/html"), DataBytes(QStringLiteral("calc_ru.html"))}} << QPoint(0, 0) << 0
            << "Вне матрицы оказалось и не вставлено чисел: 2."
            << Values{calc[0], calc[4], 3, calc[1], calc[5], 6, calc[2], calc[6], 9} << false;
    }
    void pasteIntoCells()
    {
        QFETCH(TFormats, clipboard);
        QFETCH(QPoint, current);
        QFETCH(int, choice);
        QFETCH(QString, box);
        QFETCH(Values, saved);
        QFETCH(bool, exact);

        TMatrixGrid* grid = EditedGrid();
        // The current point is given as column, row, so x and y are swapped when building the
        // model index.
        grid->setCurrentIndex(grid->Cells()->index(current.y(), current.x()));
        SetClipboard(clipboard);
        if (choice != kNoQuestion)
            f.platform.QueueChoice(choice);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        if (box.isEmpty())
            QVERIFY(f.platform.Messages().empty());
        else
            QCOMPARE(f.platform.Messages().back().Text, box);
        // C1 runs before the elements are read, so the pasted cell texts are compared as the saved
        // matrix.
        f.Trigger("C1");
        QVERIFY2(SameBits(TTileMenuFixture::Elements(*grid->Matrix()), saved),
                 qPrintable(Describe(TTileMenuFixture::Elements(*grid->Matrix()))));
        QCOMPARE(grid->Matrix()->IsExact(), exact);
    }

    // «Копировать» gives spreadsheets the HTML table Calc was shown to paste
    // as numbers (way_back.txt), beside the text; our own paste of each copy
    // gives the same tile back.
    void ownCopies()
    {
        // Ctrl+C on the grid must produce the reference HTML byte for byte, alongside text that
        // uses decimal commas.
        TMatrix plain = SamplePlainMatrix();
        plain.Data.Name = "S";
        TTilePanel* tile = f.AddFocused(plain);
        QTest::keyClick(tile->Grid(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = Clipboard()->mimeData();
        QCOMPARE(data->data(QStringLiteral("text/html")), DataBytes(QStringLiteral("written/written_comma.html")));
        QVERIFY(data->text().startsWith(QStringLiteral("0,1\t0,3333333333333333\t-1000000\t")));
        // Pasting our own copy back must give the same doubles, bit for bit. The new tile is the
        // second in MatrixList.
        f.platform.QueueInput(QStringLiteral("B"));
        PasteOnSheet();
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QVERIFY(SameBits(ByRows(*f.sheet->MatrixList[1].Object), ByRows(plain)));

        // An exact tile: its fractions come back, not the HTML's doubles.
        TMatrix exact = SampleExactMatrix();
        exact.Data.Name = "E";
        // The exact tile becomes index 2, so its pasted copy is index 3 and the LaTeX paste below
        // is index 4.
        TTilePanel* exactTile = f.AddFocused(exact, {300, 10});
        f.Trigger("CopyMatrix");
        QVERIFY(Clipboard()->mimeData()->hasHtml());
        f.platform.QueueInput(QStringLiteral("C"));
        PasteOnSheet();
        QCOMPARE(ExactText(*f.sheet->MatrixList[3].Object), ExactText(exact));

        // «Копировать как LaTeX» reads back as the cells show it.
        TTileMenuFixture::Focus(exactTile->Grid());
        f.Trigger("CopyLatex");
        f.platform.QueueInput(QStringLiteral("D"));
        PasteOnSheet();
        QCOMPARE(ExactText(*f.sheet->MatrixList[4].Object), ExactText(exact));
        QVERIFY(f.platform.Messages().empty());
        // Only the three name prompts were shown, so none of these pastes asked a question.
        QCOMPARE(f.platform.Prompts().size(), size_t(3));   // the three names
    }

    // «Загрузить из файла...» in an edited tile: files of Calc and NumPy read
    // to the doubles those tools read; a file that reads two ways asks.
    void loadFromFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");   // written to `file` when the data has no such file
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("byRows");

        // Each row either names a reference file or brings bytes that are written to a temporary
        // file with that name.
        QTest::newRow("Calc's CSV, its header skipped")
            << "calc_semicolon.csv" << QByteArray() << 0 << "Пропустить|Отмена" << 4
            << ExpectedByRows(QStringLiteral("calc_semicolon.csv"));
        QTest::newRow("numpy.save, Fortran order") << "f8_fortran.npy" << QByteArray() << kNoQuestion << QString() << 4
                                                   << ExpectedByRows(QStringLiteral("f8_fortran.npy"));
        QTest::newRow("numpy.savetxt with ';'") << "savetxt_semicolon.csv" << QByteArray() << kNoQuestion << QString()
                                                << 4 << ExpectedByRows(QStringLiteral("savetxt_semicolon.csv"));
        QTest::newRow("two readings, the second chosen")
            << "twoways.csv" << QByteArray("1,2\n3,4\n") << 1 << "2 × 1|2 × 2" << 2 << Values{1, 2, 3, 4};
        // With Esc the edited tile keeps its 1 .. 9 by columns, which read by rows as 1, 4, 7, 2,
        // 5, 8, 3, 6, 9.
        QTest::newRow("two readings, Esc: the tile as it was")
            << "twoways.csv" << QByteArray("1,2\n3,4\n") << -1 << "2 × 1|2 × 2" << 3
            << Values{1, 4, 7, 2, 5, 8, 3, 6, 9};
    }
    void loadFromFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, choice);
        QFETCH(QString, answers);
        QFETCH(int, cols);
        QFETCH(Values, byRows);

        QTemporaryDir dir;
        QString path = kData + QLatin1Char('/') + file;
        // Rows with bytes write them into the temporary directory. The directory lives until the
        // test ends, which is past the load.
        if (!bytes.isEmpty()) {
            path = dir.filePath(file);
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        TMatrixGrid* grid = EditedGrid();
        // The queued path answers the open-file dialog that N46 shows, and any queued choice
        // answers the two-ways question after it.
        f.platform.QueueOpenFile(path);
        if (choice != kNoQuestion)
            f.platform.QueueChoice(choice);
        f.Trigger("N46");
        CheckQuestion(answers, QStringLiteral("Чтение «%1»").arg(file));
        QVERIFY(f.platform.Messages().empty());
        const TMatrix& m = *grid->Matrix();
        QCOMPARE(m.Data.ColCount, cols);
        QVERIFY2(SameBits(ByRows(m), byRows), qPrintable(Describe(ByRows(m))));
        // The grid's cell texts must show the loaded values, not only the matrix behind them.
        QCOMPARE(TTileMenuFixture::Texts(grid), TTileMenuFixture::TextsOf(TTileMenuFixture::Elements(m)));
    }

    // «Сохранить матрицу в файл...»: each format, the kind chosen in the
    // dialog; the files NumPy, SciPy and fractions.Fraction were shown to
    // read are written byte for byte, and every file reads back to the same
    // doubles (and fractions, where the format keeps them).
    void saveToFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("checked");   // the file checked outside, if any
        // Each sample file gives a row whose written bytes are checked against the reference of
        // the same name.
        for (const TSampleFile& file : SampleFiles())
            QTest::newRow(file.Name.c_str()) << int(file.Format) << file.Separator << file.Exact
                                             << QString::fromStdString(file.Name);
        // LaTeX and Markdown, plain and exact, together with exact TSV and Matrix Market, are only
        // read back, never compared byte for byte.
        for (const TFileFormat format : {TFileFormat::Latex, TFileFormat::Markdown})
            for (const bool exact : {false, true}) {
                const std::string tag = FileExtension(format) + (exact ? " exact" : " plain");
                QTest::newRow(tag.c_str()) << int(format) << ',' << exact << QString();
            }
        QTest::newRow(".tsv exact") << int(TFileFormat::Tsv) << ',' << true << QString();
        QTest::newRow(".mtx exact") << int(TFileFormat::MatrixMarket) << ',' << true << QString();
    }
    void saveToFile()
    {
        QFETCH(int, format);
        QFETCH(char, separator);
        QFETCH(bool, exact);
        QFETCH(QString, checked);
        // Rows with a '.' separator switch the default locale to C before writing.
        if (separator == '.')
            QLocale::setDefault(QLocale::c());
        TMatrix m = exact ? SampleExactMatrix() : SamplePlainMatrix();
        m.Data.Name = "S";
        f.AddFocused(m);
        // Cleared first, so the check below shows that saving a matrix to a file does not mark the
        // sheet changed.
        f.sheet->Modified = false;
        QTemporaryDir dir;
        // The dialog is answered with the bare name "m" and a format index. The written path is
        // "m" plus that format's extension.
        f.platform.QueueSaveFileOfKind(dir.filePath(QStringLiteral("m")), format);
        f.Trigger("SaveMatrixFile");

        QCOMPARE(f.platform.Prompts().back().Text,
                 QStringLiteral("CSV|*.csv|TSV|*.tsv|NumPy|*.npy|Matrix Market|*.mtx|LaTeX|*.tex|Markdown|*.md"));
        QVERIFY(f.platform.Messages().empty());
        QVERIFY(!f.sheet->Modified);
        const QString path = dir.filePath(QStringLiteral("m") + Q(FileExtension(TFileFormat(format))));
        if (!checked.isEmpty())
            QCOMPARE(ReadAll(path), DataBytes(QStringLiteral("written/") + checked));
        const TMatrixReading reading = ReadMatrixFile(path.toStdString(), separator);
        QVERIFY2(reading.Kind == TReadingKind::Matrix, reading.Refusal.c_str());
        QVERIFY(SameBits(ByRows(reading.Matrix), ByRows(m)));
        // NumPy and Matrix Market files hold only doubles, so an exact matrix read back from them
        // is expected to be plain.
        const bool keepsFractions = TFileFormat(format) != TFileFormat::Npy
                                    && TFileFormat(format) != TFileFormat::MatrixMarket;
        QCOMPARE(ExactText(reading.Matrix), exact && keepsFractions ? ExactText(m) : std::string("plain"));
    }

    // The extension typed names the format, whatever the filter; a cancelled
    // dialog writes nothing.
    void saveFollowsTheExtension()
    {
        QTemporaryDir dir;
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 1, {0.5, -2}));
        // The kind index 0 is given, but the typed .NPY extension decides the format, so the file
        // starts with the NumPy magic.
        f.platform.QueueSaveFileOfKind(dir.filePath(QStringLiteral("typed.NPY")), 0);
        f.Trigger("SaveMatrixFile");
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("typed.NPY"))).startsWith("\x93NUMPY"));
        // A cancelled dialog must write nothing, so the directory still holds only typed.NPY.
        f.platform.QueueSaveFileOfKind(std::nullopt);
        f.Trigger("SaveMatrixFile");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("typed.NPY")});
        QVERIFY(f.platform.Messages().empty());
    }
};

QTEST_MAIN(TestWorksheetExchange)
#include "tst_worksheet_exchange.moc"

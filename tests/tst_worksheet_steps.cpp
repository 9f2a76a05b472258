// Step-by-step solutions through the tile menu: each method opens a window of
// its own with the solution and its framed answer, the systems pick their
// right-hand side, refusals come as a box and open nothing, and the window's
// copy, PDF and print give the solution away. "Копировать как LaTeX" puts a
// tile's shown numbers in a pmatrix, or an array when it is too wide for one. The solutions themselves (every step
// replayed, every answer against the exact commands) are the engine's test,
// tst_step_solutions; expected answers here are worked by hand.

#include <QClipboard>
#include <QFile>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "EngineTestSupport.h"
#include "StepWindow.h"
#include "TileMenuFixture.h"

namespace {

const QString kRightSidePrompt = QStringLiteral("Выберите правую часть системы");

// The text pdftotext finds in a PDF file; empty when it is missing or fails.
QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

QByteArray FileStart(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

} // namespace

class TestWorksheetSteps : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // A tile named `name` from rows of fractions or decimals ("1/2 3; 4 5"),
    // exact or plain.
    TTilePanel* AddTile(const QString& name, const QString& rows, bool exact, bool focused = true)
    {
        TMatrix m = ExactByRows(rows.toStdString());
        if (!exact)
            m.MakePlain();
        m.Data.Name = name.toStdString();
        return focused ? f.AddFocused(std::move(m)) : f.Add(std::move(m), {300, 10});
    }
    // The solution windows of the worksheet, oldest first.
    QList<TStepWindow*> Windows() const { return f.sheet->findChildren<TStepWindow*>(); }
    // The framed answer as the window shows it: its text from "Ответ." on.
    static QString ShownAnswer(const TStepWindow* window)
    {
        const QString text = window->Browser()->toPlainText();
        const qsizetype at = text.lastIndexOf(QStringLiteral("Ответ."));
        return at < 0 ? QString() : text.mid(at);
    }
    // One solution window opened by `item` on the tile "A" of `rows`.
    TStepWindow* Solve(const char* item, const QString& rows)
    {
        AddTile(QStringLiteral("A"), rows, true);
        f.Trigger(item);
        const QList<TStepWindow*> windows = Windows();
        return windows.size() == 1 ? windows.first() : nullptr;
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    // Every item of "По шагам": a window titled with the method and the
    // tile's name, the answer framed at its end, the answer's matrix the
    // hand-worked one; the systems ask the picker for b first.
    void items_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("rightSide");   // the tile "b" picked, or none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("answer");        // a line of the framed answer
        QTest::addColumn<QString>("answerMatrix");  // by rows, or none

        // A = [[2, 1], [1, 3]]: det 5, A⁻¹ = 1/5 [[3, -1], [-1, 2]]; with
        // b = (3, 4) the system has x = y = 1, by Cramer Δ = Δ₁ = Δ₂ = 5.
        const QString a = QStringLiteral("2 1; 1 3");
        QTest::newRow("determinant, Gauss") << "StepsDeterminantGauss" << a << false << ""
                                            << "Определитель (метод Гаусса) — A" << "= 5" << "";
        QTest::newRow("determinant, Gauss, fractions") << "StepsDeterminantGauss" << "1/2 1/3; 1/4 1/5" << true << ""
                                                       << "Определитель (метод Гаусса) — A" << "= 1/60" << "";
        QTest::newRow("determinant, expansion") << "StepsDeterminantExpansion" << a << true << ""
                                                << "Определитель (разложение по строке) — A" << "det = 5" << "";
        QTest::newRow("inverse, Gauss-Jordan") << "StepsInverseGaussJordan" << a << false << ""
                                               << "Обратная матрица (метод Гаусса–Жордана) — A"
                                               << "справа — обратная" << "3/5 -1/5; -1/5 2/5";
        QTest::newRow("inverse, adjugate") << "StepsInverseAdjugate" << a << true << ""
                                           << "Обратная матрица (через алгебраические дополнения) — A" << "1/5 · adj A"
                                           << "3/5 -1/5; -1/5 2/5";
        QTest::newRow("system, Gauss") << "StepsSystemGauss" << a << false << "3; 4"
                                       << "Решение системы (метод Гаусса) — A" << "x₂ = 1" << "1; 1";
        QTest::newRow("system, Cramer") << "StepsSystemCramer" << a << true << "3; 4"
                                        << "Решение системы (метод Крамера) — A" << "x₁ = Δ₁ / Δ = 5 / 5 = 1" << "1; 1";
        // [[1, 2, 3], [2, 4, 7]]: rank 2, reduced echelon [[1, 2, 0], [0, 0, 1]].
        QTest::newRow("rank") << "StepsRank" << "1 2 3; 2 4 7" << false << ""
                              << "Ранг (элементарные преобразования) — A" << "rang = 2" << "";
        QTest::newRow("reduced echelon") << "StepsReducedEchelon" << "1 2 3; 2 4 7" << true << ""
                                         << "Ступенчатый вид — A" << "Приведённый ступенчатый вид" << "1 2 0; 0 0 1";
        // [[4, 1], [2, 3]]: eigenvalues 2 and 5 with (1, −2) and (1, 1); the
        // form of [[2, 0, 0], [0, 3, 4], [0, 4, 9]] has minors 2, 6 and 22.
        QTest::newRow("eigenvalues and vectors") << "StepsEigen" << "4 1; 2 3" << false << ""
                                                 << "Собственные значения и векторы — A" << "λ = 2: v = (1, −2)" << "";
        QTest::newRow("Sylvester") << "StepsSylvester" << "2 0 0; 0 3 4; 0 4 9" << true << ""
                                   << "Критерий Сильвестра — A" << "Δ₁ = 2, Δ₂ = 6, Δ₃ = 22" << "";
    }
    void items()
    {
        QFETCH(QString, item);
        QFETCH(QString, rows);
        QFETCH(bool, exact);
        QFETCH(QString, rightSide);
        QFETCH(QString, title);
        QFETCH(QString, answer);
        QFETCH(QString, answerMatrix);
        if (!rightSide.isEmpty()) {
            AddTile(QStringLiteral("b"), rightSide, exact, false);
            f.PickName = QStringLiteral("b");
        }
        AddTile(QStringLiteral("A"), rows, exact);
        f.Trigger(item.toLatin1());

        // (The description is evaluated even when the check holds.)
        QVERIFY2(f.platform.Messages().empty(),
                 qPrintable(f.platform.Messages().empty() ? QString() : f.platform.Messages().front().Text));
        QCOMPARE(f.PickerPrompts, rightSide.isEmpty() ? QStringList() : QStringList{kRightSidePrompt});
        const QList<TStepWindow*> windows = Windows();
        QCOMPARE(windows.size(), 1);
        TStepWindow* window = windows.first();
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), title);
        const QString shown = ShownAnswer(window);
        QVERIFY2(shown.contains(answer), qPrintable(shown));
        if (answerMatrix.isEmpty()) {
            QVERIFY(!window->Solution().AnswerMatrix);
        } else {
            QVERIFY(window->Solution().AnswerMatrix);
            const TMatrix expected = ExactByRows(answerMatrix.toStdString());
            const TStepMatrix& got = *window->Solution().AnswerMatrix;
            QCOMPARE(got.Rows, expected.Data.RowCount);
            QCOMPARE(got.Cols, expected.Data.ColCount);
            for (int r = 0; r < got.Rows; ++r)
                for (int c = 0; c < got.Cols; ++c)
                    QCOMPARE(Q(FractionText(got.At(r, c))), Q(FractionText(expected.ExactElement(c, r))));
        }
        // A second run: a second window beside the first.
        f.Trigger(item.toLatin1());
        QCOMPARE(Windows().size(), 2);
    }

    // No right-hand side picked: nothing is solved and nothing is shown.
    void pickerCancelled_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Gauss") << "StepsSystemGauss";
        QTest::newRow("Cramer") << "StepsSystemCramer";
    }
    void pickerCancelled()
    {
        QFETCH(QString, item);
        AddTile(QStringLiteral("A"), QStringLiteral("2 1; 1 3"), false);
        f.Trigger(item.toLatin1());
        QCOMPARE(f.PickerPrompts, QStringList{kRightSidePrompt});
        QVERIFY(f.platform.Messages().empty());
        QVERIFY(Windows().isEmpty());
    }

    // A matrix a method does not take: the engine's message in the one
    // error box, and no window.
    void refusals_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("says");
        const QString tooLarge = QStringLiteral("%1 × %1").arg(kMaxStepSize);
        QTest::newRow("Gauss above the limit") << "StepsDeterminantGauss" << kMaxStepSize + 1 << tooLarge;
        QTest::newRow("echelon above the limit") << "StepsReducedEchelon" << kMaxStepSize + 1 << tooLarge;
        QTest::newRow("expansion above its limit") << "StepsDeterminantExpansion" << kMaxExpansionStepSize + 1
                                                   << QString::number(kMaxExpansionStepSize);
    }
    void refusals()
    {
        QFETCH(QString, item);
        QFETCH(int, size);
        QFETCH(QString, says);
        TMatrix m;
        m.SetSize(size, size);
        m.MakeIdentity();
        m.Data.Name = "A";
        f.AddFocused(std::move(m));
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QVERIFY2(f.platform.Messages()[0].Text.contains(says), qPrintable(f.platform.Messages()[0].Text));
        QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Error);
        QVERIFY(Windows().isEmpty());
    }

    // "Копировать": the solution as HTML, plain text and LaTeX at once.
    void copy()
    {
        TStepWindow* window = Solve("StepsInverseGaussJordan", QStringLiteral("2 1; 1 3"));
        QVERIFY(window);
        QGuiApplication::clipboard()->clear();
        window->findChild<QAction*>(QStringLiteral("StepCopy"))->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasHtml());
        QVERIFY(data->hasText());
        QVERIFY(data->hasFormat(QString::fromLatin1(kTexMime)));
        const QString title = QStringLiteral("Обратная матрица (метод Гаусса–Жордана) — A");
        QVERIFY(data->html().contains(title));
        QVERIFY(data->text().startsWith(title));
        // The inverse 1/5 [[3, -1], [-1, 2]] in LaTeX fractions, after [A | E].
        const QString tex = QString::fromUtf8(data->data(QString::fromLatin1(kTexMime)));
        QVERIFY2(tex.contains(QStringLiteral("\\frac{3}{5} & -\\frac{1}{5}")), qPrintable(tex));
        QVERIFY2(tex.contains(QStringLiteral("\\begin{array}{cc|cc}")), qPrintable(tex));
    }

    // "Сохранить в PDF...": a PDF whose text holds the title and the answer.
    void savePdf()
    {
        TStepWindow* window = Solve("StepsRank", QStringLiteral("1 2 3; 2 4 7"));
        QVERIFY(window);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rank.pdf"));
        f.platform.QueueSaveFile(path);
        window->findChild<QAction*>(QStringLiteral("StepSavePdf"))->trigger();
        QCOMPARE(f.platform.Prompts().back().Kind, TPromptKind::SaveFile);
        QCOMPARE(f.platform.Prompts().back().Initial, QStringLiteral(".pdf"));
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(FileStart(path, 5), QByteArray("%PDF-"));
        // A cancelled dialog writes nothing.
        f.platform.QueueSaveFile(std::nullopt);
        QFile::remove(path);
        window->findChild<QAction*>(QStringLiteral("StepSavePdf"))->trigger();
        QVERIFY(!QFile::exists(path));

        if (!HavePdfToText())
            QSKIP("pdftotext is not installed: the PDF's text is not read back");
        f.platform.QueueSaveFile(path);
        window->findChild<QAction*>(QStringLiteral("StepSavePdf"))->trigger();
        const QString text = PdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Ранг (элементарные преобразования) — A")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Ответ.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("rang = 2")), qPrintable(text));
    }

    // A cell that stands for a − λ (det(A − λE) and its minors) is drawn with
    // its λ: the PDF, which the window's document paints, reads "4 − λ".
    void lambdaCellsDrawn()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed: the PDF's text is not read back");
        TMatrix a = ExactByRows("4 1; 2 3");
        auto solution = SolveBySteps(TStepMethod::EigenvaluesAndVectors, a);
        QVERIFY(solution);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("eigen.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(StepSolutionPdf(std::make_shared<const TStepSolution>(std::move(*solution))));
        file.close();
        const QString text = PdfText(path);
        // The cells stand on lines of their own, apart from the phrase's "(4 − λ)".
        for (const char* cell : {"4", "3"})
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^%1 ?− ?λ$").arg(QLatin1String(cell)),
                                                      QRegularExpression::MultilineOption)),
                     qPrintable(text));
        QVERIFY2(text.simplified().contains(QStringLiteral("λ = 2: v = (1, −2)")), qPrintable(text));
    }

    // "Печать...": the print dialog through the platform; accepted, the
    // printer gets the solution (here a PDF printer), cancelled, nothing.
    void print_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void print()
    {
        QFETCH(bool, accepted);
        TStepWindow* window = Solve("StepsDeterminantExpansion", QStringLiteral("2 1; 1 3"));
        QVERIFY(window);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        f.platform.QueueDialog([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (!print)
                return int(QDialog::Rejected);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(path);
            return int(accepted ? QDialog::Accepted : QDialog::Rejected);
        });
        window->findChild<QAction*>(QStringLiteral("StepPrint"))->trigger();
        QCOMPARE(f.platform.Prompts().back().Kind, TPromptKind::Dialog);
        QCOMPARE(f.platform.Prompts().back().Text, QStringLiteral("QPrintDialog"));
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(QFile::exists(path), accepted);
        if (!accepted)
            return;
        QCOMPARE(FileStart(path, 5), QByteArray("%PDF-"));
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed: the printed text is not read back");
        const QString text = PdfText(path);
        QVERIFY2(text.contains(QStringLiteral("det = 5")), qPrintable(text));
    }

    // The line that lists a plain tile's numbers as fractions writes them
    // with the separator the cells use.
    void conversionSeparator_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("line");
        QTest::newRow("comma") << true << "0,5 → 1/2, −0,25 → −1/4";
        QTest::newRow("period") << false << "0.5 → 1/2, −0.25 → −1/4";
    }
    void conversionSeparator()
    {
        QFETCH(bool, comma);
        QFETCH(QString, line);
        if (!comma)
            QLocale::setDefault(QLocale::c());
        AddTile(QStringLiteral("A"), QStringLiteral("1/2 -1/4; 1 1"), false);
        f.Trigger("StepsDeterminantGauss");
        TWorksheetFixture::UseRussianNumbers();
        const QList<TStepWindow*> windows = Windows();
        QCOMPARE(windows.size(), 1);
        QVERIFY(!windows.first()->Solution().Preamble.empty());
        const QString first = QString::fromStdString(windows.first()->Solution().Preamble.front());
        QVERIFY2(first.endsWith(line), qPrintable(first));
    }

    // A solution window goes when it is closed, and with its worksheet.
    void windowLifetime()
    {
        TStepWindow* first = Solve("StepsDeterminantGauss", QStringLiteral("2 1; 1 3"));
        QVERIFY(first);
        QVERIFY(first->width() >= 600 && first->height() >= 400);
        QPointer<TStepWindow> closed(first);
        QVERIFY(first->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());

        f.Trigger("StepsRank");
        QPointer<TStepWindow> second(Windows().value(0));
        QVERIFY(second);
        f.platform.QueueConfirm(TAnswer::No);   // not saved
        QVERIFY(f.sheet->SubWindow()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(second.isNull());
    }

    // "Копировать как LaTeX": the numbers as the cells show them, at the
    // chosen digits, fractions of an exact tile as \frac.
    void copyLatex_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("latex");
        QTest::newRow("exact fractions") << "1/2 -1/3; 3/4 5" << true << 3
                                         << "\\begin{pmatrix}\n\\frac{1}{2} & -\\frac{1}{3} \\\\\n\\frac{3}{4} & 5\n"
                                            "\\end{pmatrix}";
        QTest::newRow("plain, 3 digits") << "1/3 -5/2; 1/8 2" << false << 3
                                         << "\\begin{pmatrix}\n0{,}333 & -2{,}5 \\\\\n0{,}125 & 2\n\\end{pmatrix}";
        QTest::newRow("plain, 6 digits") << "1/3 -5/2; 1/8 2" << false << 6
                                         << "\\begin{pmatrix}\n0{,}333333 & -2{,}5 \\\\\n0{,}125 & 2\n\\end{pmatrix}";
        // Wider than a pmatrix takes: an array.
        QStringList wide;
        for (int k = 1; k <= 11; ++k)
            wide << QString::number(k);
        QTest::newRow("11 columns") << wide.join(' ') << true << 3
                                    << "\\left(\\begin{array}{ccccccccccc}\n" + wide.join(" & ")
                + "\n\\end{array}\\right)";
    }
    void copyLatex()
    {
        QFETCH(QString, rows);
        QFETCH(bool, exact);
        QFETCH(int, digits);
        QFETCH(QString, latex);
        TCellFormat::Instance().SetDigits(digits);
        AddTile(QStringLiteral("A"), rows, exact);
        QGuiApplication::clipboard()->clear();
        f.Trigger("CopyLatex");
        TCellFormat::Instance().SetDigits(TCellFormat::kDefaultDigits);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(QString::fromUtf8(data->data(QString::fromLatin1(kTexMime))), latex);
        QCOMPARE(data->text(), latex);
        QVERIFY(f.platform.Messages().empty());
    }
};

QTEST_MAIN(TestWorksheetSteps)
#include "tst_worksheet_steps.moc"

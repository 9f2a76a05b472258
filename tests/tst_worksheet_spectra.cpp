// Eigenvalues, eigenvectors, the similar forms and the quadratic forms through
// the tile menu, as a student meets them: the messages of «Вычислить» word for
// word, the exact tiles of «Разложения» with their names, hints and one undo
// step, the engine's refusals as one box, and the floating-point answer of a
// matrix above the exact limit with its note. The expected answers are worked
// by hand and checked with SymPy by tests/spectra_gui_reference.py; the
// wording is the engine's (Spectrum.h, QuadraticForms.h, SimilarForms.h).

#include <QRegularExpression>

#include "Cp1251.h"
#include "EngineTestSupport.h"
#include "Spectrum.h"
#include "StepWindow.h"
#include "TileMenuFixture.h"

namespace {

const QString kA = QStringLiteral("4 1; 2 3");                  // 2 and 5
const QString kB = QStringLiteral("2 0 0; 0 3 4; 0 4 9");      // 1, 2 and 11, symmetric
const QString kDefective = QStringLiteral("1 1; -1 3");         // 2, twice, one eigenvector

// The fractions of an exact matrix by rows, as ExactByRows reads them.
QString FractionRows(const TMatrix& m)
{
    QStringList rows;
    for (int r = 0; r < m.Data.RowCount; ++r) {
        QStringList row;
        for (int c = 0; c < m.Data.ColCount; ++c)
            row << Q(FractionText(m.ExactElement(c, r)));
        rows << row.join(u' ');
    }
    return rows.join(QStringLiteral("; "));
}

} // namespace

class TestWorksheetSpectra : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // The tile "A" of `rows` (fractions or decimals), exact or plain,
    // focused, with no step before the command's.
    TTilePanel* AddA(TMatrix m)
    {
        m.Data.Name = "A";
        TTilePanel* tile = f.AddFocused(std::move(m));
        f.sheet->History().Clear();
        return tile;
    }
    TTilePanel* AddA(const QString& rows, bool exact)
    {
        TMatrix m = ExactByRows(rows.toStdString());
        if (!exact)
            m.MakePlain();
        return AddA(std::move(m));
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < f.sheet->MatrixList.Count(); ++i)
            names << f.sheet->MatrixList[i].String;
        return names;
    }
    const TTileRecord& Record(int i) const { return f.sheet->Document().Tile(i); }
    QAction* Undo() const { return f.sheet->MenuItem(QStringLiteral("Undo")); }
    QString Caption(const QString& item) const { return f.sheet->MenuItem(item)->text(); }
    // The one box shown, for QVERIFY2.
    // (Spaces that do not break read as spaces.)
    QString Shown() const
    {
        return f.platform.Messages().empty() ? QString()
                                             : QString(f.platform.Messages().front().Text).replace(QChar(0xA0), u' ');
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    // «Вычислить»: one information box captioned as the item, with the
    // answer as the student writes it; no tile, no undo step.
    void messages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("text");
        QTest::newRow("eigenvalues") << "ComputeEigenvalues" << kA << false
                                     << "Характеристический многочлен: det(λE − A) = λ² − 7λ + 10 = (λ − 2)(λ − 5)\n"
                                        "Собственные значения:\nλ = 2\nλ = 5";
        QTest::newRow("eigenvectors") << "ComputeEigenvectors" << kA << false << "λ = 2: v = (1, −2)\nλ = 5: v = (1, 1)";
        QTest::newRow("eigenvalues 3 x 3, exact tile")
            << "ComputeEigenvalues" << kB << true
            << "Характеристический многочлен: det(λE − A) = λ³ − 14λ² + 35λ − 22 = (λ − 1)(λ − 2)(λ − 11)\n"
               "Собственные значения:\nλ = 1\nλ = 2\nλ = 11";
        QTest::newRow("eigenvectors 3 x 3") << "ComputeEigenvectors" << kB << false
                                            << "λ = 1: v = (0, 2, −1)\nλ = 2: v = (1, 0, 0)\nλ = 11: v = (0, 1, 2)";
        QTest::newRow("Sylvester 3 x 3") << "SylvesterCriterion" << kB << false
                                         << "Угловые миноры: Δ₁ = 2, Δ₂ = 6, Δ₃ = 22.\n"
                                            "Все угловые миноры положительны: квадратичная форма положительно "
                                            "определена.";
        // The double eigenvalue is one, with its two multiplicities.
        QTest::newRow("eigenvalues, defective") << "ComputeEigenvalues" << kDefective << false
                                                << "Характеристический многочлен: det(λE − A) = λ² − 4λ + 4 = (λ − 2)²\n"
                                                   "Собственные значения:\nλ = 2 (кратность 2)";
        QTest::newRow("eigenvectors, defective") << "ComputeEigenvectors" << kDefective << false
                                                 << "λ = 2 (алгебраическая кратность 2, геометрическая 1): v = (1, 1)";
        // Decimals of a plain tile are read as fractions, and the box says so
        // with the user's decimal comma.
        QTest::newRow("eigenvalues, decimals") << "ComputeEigenvalues" << "0.5 0; 0 0.25" << false
                                               << "Числа матрицы прочитаны как дроби: 0,5 → 1/2, 0,25 → 1/4\n"
                                                  "Характеристический многочлен: det(λE − A) = λ² − 3/4·λ + 1/8 = "
                                                  "(λ − 1/4)(λ − 1/2)\nСобственные значения:\nλ = 1/4\nλ = 1/2";
    }
    void messages()
    {
        QFETCH(QString, item);
        QFETCH(QString, rows);
        QFETCH(bool, exact);
        QFETCH(QString, text);
        AddA(rows, exact);
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        const TShownMessage& box = f.platform.Messages().front();
        // A factor or a vector is never broken across lines: the spaces of a
        // short group in parentheses do not break.
        for (const QRegularExpressionMatch& group :
             QRegularExpression(QStringLiteral("\\([^()]*\\)")).globalMatch(box.Text))
            if (group.capturedLength() <= 30)
                QVERIFY2(!group.captured().contains(u' '), qPrintable(group.captured()));
        // Nor is a sign parted from its term.
        for (const QString sign : {QStringLiteral("− "), QStringLiteral("+ "), QStringLiteral("± ")})
            QVERIFY2(!box.Text.contains(sign), qPrintable(box.Text));
        QCOMPARE(QString(box.Text).replace(QChar(0xA0), u' '), text);
        QCOMPARE(box.Caption, Caption(item));
        QCOMPARE(box.Icon, TMsgIcon::Information);
        QVERIFY(f.platform.Prompts().empty());
        QCOMPARE(Names(), QStringList{"A"});
        QVERIFY(!Undo()->isEnabled());
    }

    // A matrix a command does not take: the engine's reason in one error
    // box, nothing made, no step, no window.
    void refusals_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("says");
        QTest::newRow("not diagonalisable") << "Diagonalization" << kDefective
                                            << "Собственному значению 2 кратности 2 отвечает один собственный вектор — "
                                               "матрица не диагонализируема.";
        QTest::newRow("complex eigenvalues") << "Diagonalization" << "0 -1; 1 0" << "над вещественными числами";
        QTest::newRow("irrational eigenvalues") << "JordanForm" << "1 2; 3 4" << "собственные значения (5 ± √33)/2 иррациональны";
        QTest::newRow("Sylvester, not symmetric") << "SylvesterCriterion" << kDefective << "должна быть симметричной";
        QTest::newRow("Sylvester steps, not symmetric") << "StepsSylvester" << kDefective << "должна быть симметричной";
        QTest::newRow("eigenvectors, not square") << "ComputeEigenvectors" << "1 2 3; 4 5 6"
                                                  << "существуют только для квадратных матриц!";
        QTest::newRow("dependent columns") << "GramSchmidt" << "1 2; 2 4" << "столбец 2 выражается через предыдущие";
    }
    void refusals()
    {
        QFETCH(QString, item);
        QFETCH(QString, rows);
        QFETCH(QString, says);
        AddA(rows, false);
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QVERIFY2(Shown().contains(says), qPrintable(Shown()));
        QCOMPARE(f.platform.Messages().front().Icon, TMsgIcon::Error);
        QCOMPARE(Names(), QStringList{"A"});
        QVERIFY(!Undo()->isEnabled());
        QVERIFY(f.sheet->findChildren<TStepWindow*>().isEmpty());
    }

    // «Диагонализация», «Ортогонализация (Грам–Шмидт)»: exact tiles named
    // after the tile, without a name prompt, the offered one after a question,
    // all in one undo step.
    void formTiles_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("answer");   // to the offer: -1 none asked, else a TAnswer
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("tiles");   // each tile's fractions by rows
        QTest::addColumn<QStringList>("hints");
        const QString diagonal = QStringLiteral("Диагонализация матрицы \"A\" (A·P = P·D): ");
        QTest::newRow("diagonalisation") << "Diagonalization" << kA << -1 << QStringList{"A: P", "A: D"}
                                         << QStringList{"1 1; -2 1", "2 0; 0 5"}
                                         << QStringList{diagonal + "P", diagonal + "D"};
        QTest::newRow("diagonalisation 3 x 3")
            << "Diagonalization" << kB << -1 << QStringList{"A: P", "A: D"}
            << QStringList{"0 1 0; 2 0 1; -1 0 2", "1 0 0; 0 2 0; 0 0 11"} << QStringList{diagonal + "P", diagonal + "D"};
        const QString gs = QStringLiteral("Ортогонализация столбцов матрицы \"A\" (Грам–Шмидт): ");
        const QString u = gs + QStringLiteral("U — ортогональные столбцы");
        const QString q = gs + QStringLiteral("Q — нормированные столбцы");
        // Lengths 5 and 17/5: the normalised columns are offered.
        QTest::newRow("Gram-Schmidt, normalised too") << "GramSchmidt" << "3 1; 4 7" << int(TAnswer::Yes)
                                                      << QStringList{"A: U", "A: Q"}
                                                      << QStringList{"3 -68/25; 4 51/25", "3/5 -4/5; 4/5 3/5"}
                                                      << QStringList{u, q};
        QTest::newRow("Gram-Schmidt, not normalised") << "GramSchmidt" << "3 1; 4 7" << int(TAnswer::No)
                                                      << QStringList{"A: U"} << QStringList{"3 -68/25; 4 51/25"}
                                                      << QStringList{u};
        QTest::newRow("Gram-Schmidt, cancelled") << "GramSchmidt" << "3 1; 4 7" << int(TAnswer::Cancel)
                                                 << QStringList{} << QStringList{} << QStringList{};
        // A length √2/2: nothing offered.
        QTest::newRow("Gram-Schmidt, irrational length") << "GramSchmidt" << "1 1; 1 0" << -1 << QStringList{"A: U"}
                                                         << QStringList{"1 1/2; 1 -1/2"} << QStringList{u};
    }
    void formTiles()
    {
        QFETCH(QString, item);
        QFETCH(QString, rows);
        QFETCH(int, answer);
        QFETCH(QStringList, names);
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, hints);
        AddA(rows, false);
        if (answer >= 0)
            f.platform.QueueConfirm(TAnswer(answer));
        f.Trigger(item.toLatin1());
        QVERIFY2(f.platform.Messages().empty(), qPrintable(Shown()));
        QCOMPARE(f.platform.Prompts().size(), size_t(answer >= 0 ? 1 : 0));
        if (answer >= 0)
            QCOMPARE(f.platform.Prompts().front().Caption, Caption(item));
        QCOMPARE(Names(), QStringList{"A"} + names);
        for (int i = 1; i < f.sheet->MatrixList.Count(); ++i) {
            QVERIFY(Record(i).Matrix.IsExact());
            QCOMPARE(FractionRows(Record(i).Matrix), tiles[i - 1]);
            QCOMPARE(Record(i).Comment, hints[i - 1]);
            // The worksheet file keeps the hint as it is.
            QVERIFY(FitsCp1251(Record(i).Comment.toStdString()));
        }
        QCOMPARE(Undo()->isEnabled(), !names.isEmpty());
        if (names.isEmpty())
            return;
        // One step takes them all away.
        QVERIFY2(Undo()->text().contains(Caption(item)), qPrintable(Undo()->text()));
        Undo()->trigger();
        QCOMPARE(Names(), QStringList{"A"});
        QVERIFY(!Undo()->isEnabled());
    }

    // «Жорданова форма» of the defective matrix: J has the one block, P is
    // integer and P⁻¹·A·P = J exactly.
    void jordanForm()
    {
        AddA(kDefective, false);
        f.Trigger("JordanForm");
        QVERIFY2(f.platform.Messages().empty(), qPrintable(Shown()));
        QCOMPARE(Names(), (QStringList{"A", "A: P", "A: J"}));
        TMatrix p = Record(1).Matrix;
        TMatrix j = Record(2).Matrix;
        QVERIFY(p.IsExact() && j.IsExact());
        QCOMPARE(FractionRows(j), QStringLiteral("2 1; 0 2"));
        QCOMPARE(Record(2).Comment, QStringLiteral("Жорданова форма матрицы \"A\" (A·P = P·J): J"));
        QVERIFY(FitsCp1251(Record(2).Comment.toStdString()));
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r)
                QCOMPARE(p.ExactElement(c, r).Denominator, std::string("1"));
        TMatrix a = ExactByRows(kDefective.toStdString());
        const auto inverse = p.Inverse(false);
        const auto similar = inverse->Product(a, false)->Product(p, false);
        QCOMPARE(FractionRows(*similar), FractionRows(j));
        Undo()->trigger();
        QCOMPARE(Names(), QStringList{"A"});
    }

    // «Разложения» / «Собственные векторы»: integer vectors as an exact tile
    // when every eigenvalue is rational, with no "(приближённо)" even on an
    // exact tile; unit vectors in floating point otherwise, as before.
    void eigenvectorTile_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("tile");   // fractions by rows; empty: floating point
        QTest::addColumn<QString>("hint");
        const QString hint = QStringLiteral("Собственные векторы матрицы \"A\"");
        QTest::newRow("rational") << kA << false << "1 1; -2 1" << hint;
        QTest::newRow("rational, exact tile") << kB << true << "0 1 0; 2 0 1; -1 0 2" << hint;
        QTest::newRow("defective: one column") << kDefective << false << "1; 1" << hint;
        QTest::newRow("irrational, exact tile") << "1 2; 3 4" << true << "" << hint + QStringLiteral(" (приближённо)");
    }
    void eigenvectorTile()
    {
        QFETCH(QString, rows);
        QFETCH(bool, exact);
        QFETCH(QString, tile);
        QFETCH(QString, hint);
        AddA(rows, exact);
        f.platform.QueueInput(QStringLiteral("V"));
        f.Trigger("Eigenvectors");
        QVERIFY2(f.platform.Messages().empty(), qPrintable(Shown()));
        QCOMPARE(Names(), (QStringList{"A", "V"}));
        QCOMPARE(Record(1).Comment, hint);
        QCOMPARE(Record(1).Matrix.IsExact(), !tile.isEmpty());
        if (!tile.isEmpty())
            QCOMPARE(FractionRows(Record(1).Matrix), tile);
        else
            QCOMPARE(Record(1).Matrix.Data.ColCount, 2);
    }

    // Above 20 x 20 the answer is the floating-point one: the box says why,
    // lists the eigenvalues, notes the two it cannot tell apart, and offers
    // their tile, which on an exact tile says "(приближённо)".
    void floatingAnswer()
    {
        // A = L·J·L⁻¹, L with ones below the diagonal, J = diag(2, 2, 3, …, 21)
        // with one Jordan block for the 2: a double eigenvalue with one
        // eigenvector, hidden in a full integer matrix.
        const int n = kMaxExactSpectrumSize + 1;
        TMatrix j, l;
        j.SetSize(n, n);
        l.SetSize(n, n);
        for (int k = 0; k < n; ++k) {
            j.Data.Items[k][k] = k == 0 ? 2 : k + 1;
            l.Data.Items[k][k] = 1;
            if (k > 0)
                l.Data.Items[k - 1][k] = 1;
        }
        j.Data.Items[1][0] = 1;
        j.MakeExact();
        l.MakeExact();
        std::unique_ptr<TMatrix> a = l.Product(j, false)->Product(*l.Inverse(false), false);
        QVERIFY(a->IsExact());
        AddA(std::move(*a));

        f.platform.QueueConfirm(TAnswer::No);
        f.Trigger("ComputeEigenvalues");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        const QStringList lines = Shown().split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("Точный ответ даётся для матриц не больше 20 × 20; собственные значения "
                                                "этой матрицы вычислены с плавающей точкой:"));
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("λ₁ ≈ 1,99999")), qPrintable(lines.value(1)));
        QVERIFY2(lines.value(2).startsWith(QStringLiteral("λ₂ ≈ 2,00000")), qPrintable(lines.value(2)));
        QVERIFY2(lines.value(20).startsWith(QStringLiteral("λ₂₀ ≈ ")), qPrintable(lines.value(20)));
        QCOMPARE(lines.value(21), QStringLiteral("… и ещё 1."));
        QVERIFY2(lines.constLast().endsWith(QStringLiteral("возможно, это одно собственное значение кратности 2.")),
                 qPrintable(lines.constLast()));
        QCOMPARE(f.platform.Prompts().size(), size_t(1));
        QCOMPARE(f.platform.Prompts().front().Text, QStringLiteral("Сделать матрицу из собственных значений?"));
        QCOMPARE(Names(), QStringList{"A"});

        f.platform.QueueConfirm(TAnswer::Yes);
        f.platform.QueueInput(QStringLiteral("V"));
        f.Trigger("ComputeEigenvectors");
        QCOMPARE(Names(), (QStringList{"A", "V"}));
        QCOMPARE(Record(1).Matrix.Data.ColCount, n);
        QVERIFY(!Record(1).Matrix.IsExact());
        QCOMPARE(Record(1).Comment, QStringLiteral("Собственные векторы матрицы \"A\" (приближённо)"));
        Undo()->trigger();
        QCOMPARE(Names(), QStringList{"A"});
    }
};

QTEST_MAIN(TestWorksheetSpectra)
#include "tst_worksheet_spectra.moc"

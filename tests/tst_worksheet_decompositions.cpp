// Eigenvalues and decompositions in the tile menu: the factor tiles made in one
// step and named after their tile, the new tiles of "Матрица преобразования",
// the new values of "Вычислить", on plain and exact tiles. The numbers
// themselves are the engine's, tested with their residuals there; expected
// fractions come from Python's fractions module.

#include "TileMenuFixture.h"

using Values = QList<double>;

class TestWorksheetDecompositions : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    TTilePanel* AddA(int cols, const Values& values, bool exact)
    {
        TMatrix m = TWorksheetFixture::Make(QStringLiteral("A"), cols, int(values.size()) / cols, values);
        if (exact)
            m.MakeExact();
        return f.AddFocused(std::move(m));
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < f.sheet->MatrixList.Count(); ++i)
            names << f.sheet->MatrixList[i].String;
        return names;
    }
    const TTileRecord& Record(int i) const { return f.sheet->Document().Tile(i); }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    // Each factor becomes a tile "A: X" without a name prompt, all in one
    // step; on an exact tile, factors from floating point say so.
    void factors_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<Values>("values");   // 2 x 2, column after column
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("approximate");
        const Values spd{4, 2, 2, 3};
        QTest::newRow("LU") << "LuFactors" << false << spd << QStringList{"A: P", "A: L", "A: U"} << false;
        QTest::newRow("LU, exact without exchanges") << "LuFactors" << true << spd << QStringList{"A: P", "A: L", "A: U"}
                                                     << false;
        QTest::newRow("LU, exact needs an exchange") << "LuFactors" << true << Values{0, 1, 1, 0}
                                                     << QStringList{"A: P", "A: L", "A: U"} << true;
        QTest::newRow("QR, exact") << "QrFactors" << true << spd << QStringList{"A: Q", "A: R"} << true;
        QTest::newRow("Cholesky") << "CholeskyFactor" << false << spd << QStringList{"A: L"} << false;
        QTest::newRow("SVD") << "SvdFactors" << false << spd << QStringList{"A: U", "A: S", "A: V"} << false;
    }
    void factors()
    {
        QFETCH(QString, item);
        QFETCH(bool, exact);
        QFETCH(Values, values);
        QFETCH(QStringList, names);
        QFETCH(bool, approximate);
        AddA(2, values, exact);
        f.Trigger(item.toLatin1());
        QVERIFY(f.platform.Messages().empty());
        QVERIFY(f.platform.Prompts().empty());
        QCOMPARE(Names(), QStringList{"A"} + names);
        for (int i = 1; i < f.sheet->MatrixList.Count(); ++i)
            QCOMPARE(Record(i).Comment.endsWith(QStringLiteral("(приближённо)")), approximate);
        if (item == QLatin1String("LuFactors") && exact && !approximate) {
            // 4 = 1 * 4, 2 = 1/2 * 4: L holds the exact 1/2.
            QVERIFY(Record(2).Matrix.IsExact());
            QCOMPARE(f.sheet->Tile(2)->Grid()->Cells()->CellText(0, 1), QStringLiteral("1/2"));
        }
        // One step takes them all away.
        f.sheet->MenuItem(QStringLiteral("Undo"))->trigger();
        QCOMPARE(Names(), QStringList{"A"});
    }

    void choleskyRefusesWithoutTiles()
    {
        AddA(2, {1, 2, 2, 1}, false);
        f.Trigger("CholeskyFactor");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(Names(), QStringList{"A"});
    }

    // New tiles of "Матрица преобразования" and "Разложения", with the name
    // asked as for the other new tiles.
    void newTiles_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("cells");   // the new tile's, column after column
        QTest::addColumn<QString>("hintEnd");
        // [[1, 2], [3, 4]] squared is [[7, 10], [15, 22]]; its inverse squared
        // [[11/2, -5/2], [-15/4, 7/4]] (Python fractions).
        QTest::newRow("power 2") << "Power" << false << 2 << Values{1, 3, 2, 4} << QStringList{"2", "B"}
                                 << QStringList{"7", "15", "10", "22"} << "в степени 2";
        QTest::newRow("power -2, exact") << "Power" << true << 2 << Values{1, 3, 2, 4} << QStringList{"-2", "B"}
                                         << QStringList{"11/2", "-15/4", "-5/2", "7/4"} << "в степени -2";
        QTest::newRow("power 0") << "Power" << false << 2 << Values{1, 3, 2, 4} << QStringList{"0", "B"}
                                 << QStringList{"1", "0", "0", "1"} << "в степени 0";
        // [[1, 2, 3], [2, 4, 7]]: echelon [[1, 2, 0], [0, 0, 1]].
        QTest::newRow("echelon") << "Echelon" << false << 3 << Values{1, 2, 2, 4, 3, 7} << QStringList{"B"}
                                 << QStringList{"1", "0", "2", "0", "0", "1"} << "\"A\"";
        // Its kernel: (-2, 1, 0).
        QTest::newRow("kernel") << "NullSpace" << false << 3 << Values{1, 2, 2, 4, 3, 7} << QStringList{"B"}
                                << QStringList{"-2", "1", "0"} << "\"A\"";
        // A quarter turn: eigenvalues -i and i, as real and imaginary parts.
        QTest::newRow("eigenvalues of a rotation, exact tile") << "Eigenvalues" << true << 2 << Values{0, 1, -1, 0}
                                                               << QStringList{"B"} << QStringList{"0", "0", "-1", "1"}
                                                               << "(приближённо)";
        QTest::newRow("eigenvalues, symmetric") << "Eigenvalues" << false << 2 << Values{2, 1, 1, 2} << QStringList{"B"}
                                                << QStringList{"1", "3"} << "\"A\"";
    }
    void newTiles()
    {
        QFETCH(QString, item);
        QFETCH(bool, exact);
        QFETCH(int, cols);
        QFETCH(Values, values);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, cells);
        QFETCH(QString, hintEnd);
        AddA(cols, values, exact);
        for (const QString& answer : answers)
            f.platform.QueueInput(answer);
        f.Trigger(item.toLatin1());
        // The message is built even when the check holds: no front() of an empty list.
        QVERIFY2(f.platform.Messages().empty(),
                 qPrintable(f.platform.Messages().empty() ? QString() : f.platform.Messages().front().Text));
        QCOMPARE(Names(), (QStringList{"A", "B"}));
        QCOMPARE(TTileMenuFixture::Texts(f.sheet->Tile(1)->Grid()), cells);
        QVERIFY2(Record(1).Comment.endsWith(hintEnd), qPrintable(Record(1).Comment));
    }

    void kernelOfAnInvertibleMatrix()
    {
        AddA(2, {1, 3, 2, 4}, false);
        f.Trigger("NullSpace");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text, QStringLiteral("Ядро матрицы нулевое: базиса нет."));
        QCOMPARE(Names(), QStringList{"A"});
    }

    // "Вычислить": trace, norms, the characteristic polynomial and its
    // coefficients' tile when asked for.
    void values_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<Values>("values");   // 2 x 2
        QTest::addColumn<QString>("text");
        QTest::newRow("trace") << "Trace" << false << Values{1, 3, 2, 4} << "След матрицы равен 5";
        QTest::newRow("trace, exact") << "Trace" << true << Values{0.5, 0, 0, 1.0 / 3}
                                      << "След матрицы равен 5/6 ≈ 0,833333333333333";
        QTest::newRow("norms") << "Norms" << false << Values{3, 0, 0, -4}
                               << "‖A‖₁ = 4\n‖A‖₂ = 4\n‖A‖∞ = 4\n‖A‖F = 5\ncond₂(A) = 1,33333333333333";
    }
    void values()
    {
        QFETCH(QString, item);
        QFETCH(bool, exact);
        QFETCH(Values, values);
        QFETCH(QString, text);
        AddA(2, values, exact);
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text, text);
    }

    void characteristicPolynomial()
    {
        // [[1, 2], [3, 4]]: λ² − 5λ − 2.
        AddA(2, {1, 3, 2, 4}, false);
        f.platform.QueueConfirm(TAnswer::No);
        f.Trigger("CharacteristicPolynomial");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        const QString text = f.platform.Messages()[0].Text;
        QVERIFY2(text.startsWith(QStringLiteral("Характеристический многочлен: λ")), qPrintable(text));
        QCOMPARE(Names(), QStringList{"A"});

        f.platform.QueueConfirm(TAnswer::Yes);
        f.platform.QueueInput(QStringLiteral("p"));
        f.Trigger("CharacteristicPolynomial");
        QCOMPARE(Names(), (QStringList{"A", "p"}));
        QVERIFY(Record(1).Matrix.IsExact());
        QCOMPARE(TTileMenuFixture::Texts(f.sheet->Tile(1)->Grid()), (QStringList{"1", "-5", "-2"}));
    }
};

QTEST_MAIN(TestWorksheetDecompositions)
#include "tst_worksheet_decompositions.moc"

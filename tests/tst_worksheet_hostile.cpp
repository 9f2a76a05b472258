// Hostile files and long work: sizes no matrix may have, empty matrices past
// their budget, records cut short, things that are not files, a load that
// fails leaving the window exactly as it was, two windows on one file, texts
// the file cannot hold, changes too large for the history, and cancelled work
// leaving everything as before.

#include <QFile>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#endif

#include "FileOp.h"
#include "LabelSection.h"
#include "MatrixSection.h"
#include "TileMenuFixture.h"
#include "WorksheetFile.h"

namespace {

QByteArray Le32(int32_t v)
{
    QByteArray b(4, '\0');
    for (int k = 0; k < 4; ++k)
        b[k] = char((uint32_t(v) >> (8 * k)) & 0xFF);
    return b;
}

// A matrix record with no elements: cols x rows where one of them is 0.
QByteArray EmptyRecord(int32_t cols, int32_t rows, const char* name)
{
    QByteArray r = Le32(cols) + Le32(rows);
    QByteArray text(256, '\0');
    text[0] = char(qstrlen(name));
    memcpy(text.data() + 1, name, qstrlen(name));
    return r + text + QByteArray(256, '\0') + Le32(10) + Le32(10);
}

QByteArray Container(const QByteArray& matrices, const QByteArray& labels = {})
{
    const std::string bytes = EncodeContainer(std::string_view(matrices.constData(), size_t(matrices.size())),
                                              std::string_view(labels.constData(), size_t(labels.size())));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray MatrixSection(const std::vector<TMatrix>& matrices)
{
    std::vector<const TSimpMatrix*> data;
    for (const TMatrix& m : matrices)
        data.push_back(&m.Data);
    const std::string bytes = EncodeMatrixSection(data);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestWorksheetHostile : public QObject {
    Q_OBJECT

    TTileMenuFixture f;
    std::unique_ptr<QTemporaryDir> dir_;

    QString At(const QString& name) const { return dir_->filePath(name); }

    // Everything a load may change: content, name, caption, Modified, history.
    QStringList WindowState() const
    {
        QStringList state;
        for (const auto& entry : f.sheet->MatrixList)
            state << QStringLiteral("tile %1 %2x%3").arg(entry.String).arg(entry.Object->Data.ColCount).arg(
                entry.Object->Data.RowCount);
        for (const auto& entry : f.sheet->LabelList)
            state << QStringLiteral("label ") + entry.String;
        state << f.sheet->FileName << ShownTitle(f.sheet->SubWindow())
              << QStringLiteral("modified %1").arg(f.sheet->Modified)
              << QStringLiteral("history %1 %2").arg(f.sheet->History().Count()).arg(f.sheet->History().UndoText());
        return state;
    }

    void MakeOldContent()
    {
        f.Add(TWorksheetFixture::Make(QStringLiteral("Old"), 1, 1, {5}), {30, 30});
        f.platform.QueueInput(QStringLiteral("метка"));
        f.Trigger("N29");
        f.sheet->Doc().File.SetName(At(QStringLiteral("old.hws")));
        f.sheet->ShowFileName(FileNamePart(f.sheet->FileName));
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(f.Open());
    }
    void cleanup()
    {
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    // Files that cannot be loaded at all: one box naming the file, and the
    // window exactly as it was.
    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");   // the box begins so; {file} is the chosen file
        QTest::newRow("no such file") << "none" << "Cannot open file \"{file}\"";
        QTest::newRow("a folder") << "folder" << "Cannot open file \"{file}\". Это не обычный файл";
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << "fifo" << "Cannot open file \"{file}\". Это не обычный файл";
#endif
        QTest::newRow("cut in the container") << "cut" << "Файл \"{file}\" повреждён: ";
        QTest::newRow("not a worksheet at all") << "text" << "Файл \"{file}\" повреждён: ";
    }
    void failedLoadChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        const QString path = At(QStringLiteral("bad.hws"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
#ifdef Q_OS_UNIX
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        else if (kind == QLatin1String("cut"))
            QVERIFY(Write(path, Container(MatrixSection({TWorksheetFixture::Make(QStringLiteral("T"), 2, 2)})).left(30)));
        else if (kind == QLatin1String("text"))
            QVERIFY(Write(path, "1\t2\n"));
        MakeOldContent();
        f.platform.QueueConfirm(TAnswer::No);   // the worksheet is modified: not saved
        const QStringList before = WindowState();
        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        const QString text = f.platform.Messages()[0].Text;
        QVERIFY2(text.startsWith(QString(shown).replace(QStringLiteral("{file}"), path)), qPrintable(text));
        QCOMPARE(WindowState(), before);
    }

    // Sizes no matrix may have, and empty matrices past their budget, are
    // refused at once; the records before them load, and a record cut short
    // loses only itself and what follows.
    void hostileRecords_data()
    {
        QTest::addColumn<QByteArray>("matrices");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("tiles");
        const QByteArray one = MatrixSection({TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {7})}).mid(4);
        QTest::newRow("0 x 2^31 - 1") << Le32(2) + one + EmptyRecord(INT32_MAX, 0, "W")
                                      << "задаёт 0 строк и 2147483647 столбцов" << 1;
        QTest::newRow("0 x 10^9") << Le32(1) + EmptyRecord(1000000000, 0, "W") << "задаёт 0 строк и 1000000000" << 0;
        QTest::newRow("10^8 x 0") << Le32(1) + EmptyRecord(0, 100000000, "W") << "задаёт 100000000 строк и 0" << 0;
        QByteArray wide = Le32(1985);
        for (int k = 0; k < 1985; ++k)
            wide += EmptyRecord(16384, 0, "E");
        QTest::newRow("1985 records of 16384 x 0") << wide << "запись матрицы № 65 " << 64;
        const QByteArray two = MatrixSection({TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {7}),
                                              TWorksheetFixture::Make(QStringLiteral("B"), 3, 3)});
        QTest::newRow("record 2 of 2 cut short") << two.left(two.size() - 10) << "запись матрицы № 2" << 1;
    }
    void hostileRecords()
    {
        QFETCH(QByteArray, matrices);
        QFETCH(QString, shown);
        QFETCH(int, tiles);
        const QString path = At(QStringLiteral("hostile.hws"));
        QVERIFY(Write(path, Container(matrices)));
        QVERIFY(QFileInfo(path).size() <= 1 << 20);
        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QVERIFY2(f.platform.Messages()[0].Text.contains(shown), qPrintable(f.platform.Messages()[0].Text));
        QCOMPARE(f.sheet->MatrixList.Count(), tiles);
        QCOMPARE(f.sheet->FileName, path);
        QVERIFY(f.sheet->Modified);   // not all of the file is here: closing asks
    }

    // Anything the program holds, it saves and loads again: the largest
    // matrix shapes within the rule.
    void limitsRoundTrip()
    {
        TMatrix tall = TWorksheetFixture::Make(QStringLiteral("Tall"), 1, kMaxRows);
        tall.Data.Items[0][kMaxRows - 1] = 3.5;
        TMatrix wide = TWorksheetFixture::Make(QStringLiteral("Wide"), kMaxColumns, 1);
        wide.Data.Items[kMaxColumns - 1][0] = -2.5;
        TMatrix emptyTall = TWorksheetFixture::Make(QStringLiteral("E"), 0, kMaxRows - 1);
        f.Add(tall, {10, 10});
        f.Add(wide, {100, 10});
        f.Add(emptyTall, {200, 10});
        const QString path = At(QStringLiteral("limits.hws"));
        f.platform.QueueSaveFile(path);
        f.Trigger("N37");
        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(f.sheet->MatrixList.Count(), 3);
        QCOMPARE(f.sheet->MatrixList[0].Object->Data.Items[0][kMaxRows - 1], 3.5);
        QCOMPARE(f.sheet->MatrixList[1].Object->Data.Items[kMaxColumns - 1][0], -2.5);
        QCOMPARE(f.sheet->MatrixList[2].Object->Data.RowCount, kMaxRows - 1);
        // One more empty row would take the worksheet past its budget.
        TMatrix more = TWorksheetFixture::Make(QStringLiteral("F"), 2, 0);
        f.sheet->Guarded([&] { f.sheet->AddMatrixTile(&more, QString(), false); });
        QCOMPARE(f.sheet->MatrixList.Count(), 3);
        QVERIFY(f.platform.Messages().back().Text.startsWith(QStringLiteral("Пустых матриц на листе слишком много")));
    }

    // Two windows on one file: the second save asks before it replaces what
    // the other window saved.
    void twoWindowsOnOneFile()
    {
        const QString path = At(QStringLiteral("shared.hws"));
        f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {1}));
        f.platform.QueueSaveFile(path);
        f.Trigger("N37");
        TForm1* other = TForm1::CreateWorksheet(f.area.get(), path, f.platform, {});
        QCOMPARE(other->MatrixList.Count(), 1);
        TMatrix b = TWorksheetFixture::Make(QStringLiteral("B"), 1, 1, {2});
        b.Data.Left = b.Data.Top = 50;
        other->AddMatrixTile(&b, QString(), false);
        f.platform.QueueSaveFile(path);
        QVERIFY(other->SaveWorksheet());   // nobody else wrote it since
        const QByteArray theirs = [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();

        // The first window saves onto it: No keeps the other window's work.
        f.platform.QueueSaveFile(path);
        f.platform.QueueConfirm(TAnswer::No);
        QVERIFY(!f.sheet->SaveWorksheet());
        QCOMPARE(f.platform.Prompts().back().Text,
                 QStringLiteral("Файл \"shared.hws\" изменён другой программой. Заменить его?"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), theirs);
        file.close();
        // Yes replaces it.
        f.platform.QueueSaveFile(path);
        f.platform.QueueConfirm(TAnswer::Yes);
        QVERIFY(f.sheet->SaveWorksheet());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() != theirs);
    }

    // Texts the file cannot hold: one question listing them; No saves nothing.
    void charactersTheFileCannotHold()
    {
        f.Add(TWorksheetFixture::Make(QStringLiteral("Улыбка 😀"), 1, 1));
        f.sheet->AddLabelRecord({"مرحبا", 10, 200});
        f.sheet->Modified = true;
        const QString path = At(QStringLiteral("chars.hws"));
        f.platform.QueueSaveFile(path);
        f.platform.QueueConfirm(TAnswer::No);
        QVERIFY(!f.sheet->SaveWorksheet());
        const QString asked = f.platform.Prompts().back().Text;
        QVERIFY2(asked.contains(QStringLiteral("«Улыбка 😀»")) && asked.contains(QStringLiteral("«مرحبا»")),
                 qPrintable(asked));
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.sheet->Modified);
        QCOMPARE(f.sheet->FileName, QStringLiteral("Новый"));
    }

    // A change too large for the history is not kept, the earlier ones stay,
    // and the status bar says so.
    void changeTooLargeToUndo()
    {
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 100, 100));
        f.platform.QueueInput(QStringLiteral("B"));
        f.Trigger("N12");
        f.sheet->History().SetByteLimit(20000);
        f.Trigger("N2");
        f.platform.QueueInput(QStringLiteral("3"));
        f.Trigger("N4");
        TTileMenuFixture::Focus(tile->Grid());
        f.Trigger("C1");
        // Adding A and renaming it stay; the fill is gone from the history.
        QCOMPARE(f.sheet->History().Count(), 2);
        QCOMPARE(f.sheet->MatrixList[0].Object->Data.Items[5][5], 3.0);
        QCOMPARE(f.sheet->History().UndoText(), QStringLiteral("Переименовать «A»"));
        QVERIFY2(f.sheet->SB->currentMessage().contains(QStringLiteral("отменить его нельзя")),
                 qPrintable(f.sheet->SB->currentMessage()));
    }

    // Cancelled long work leaves the matrices, the tiles, Modified and the
    // history exactly as before.
    void cancelLeavesEverything_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("product") << "N13";
        QTest::newRow("exact determinant") << "ExactDeterminant";
        QTest::newRow("in-place inverse") << "N9";
        QTest::newRow("load") << "N38";
        QTest::newRow("save") << "N37";
    }
    void cancelLeavesEverything()
    {
        QFETCH(QString, command);
        const QString path = At(QStringLiteral("w.hws"));
        QVERIFY(Write(path, Container(MatrixSection({TWorksheetFixture::Make(QStringLiteral("F"), 2, 2)}))));
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {4, 7, 2, 6}));
        f.sheet->Modified = false;
        const QStringList before = WindowState();
        f.PickName = QStringLiteral("A");
        if (command == QLatin1String("N38"))
            f.platform.QueueOpenFile(path);
        if (command == QLatin1String("N37"))
            f.platform.QueueSaveFile(At(QStringLiteral("new.hws")));
        f.platform.QueueCancel();
        f.Trigger(command.toLatin1());
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(WindowState(), before);
        QCOMPARE(f.sheet->MatrixList[0].Object->Data.Items[0][0], 4.0);
        QVERIFY(!QFile::exists(At(QStringLiteral("new.hws"))));
        QVERIFY(!f.platform.LongWork().isEmpty());
    }
};

QTEST_MAIN(TestWorksheetHostile)
#include "tst_worksheet_hostile.moc"

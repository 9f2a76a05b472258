// The worksheet document without any window: its four operations and the
// signals they give, undo and redo of every kind of step, the history's
// limits, the shared command paths working on tile indices, and loading into
// a document of its own.

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ComputePaths.h"
#include "Errors.h"
#include "Recording.h"
#include "ScriptedPlatform.h"
#include "TileEdits.h"
#include "TileFactory.h"
#include "UndoSteps.h"
#include "Worksheet.h"
#include "WorksheetFile.h"

Q_DECLARE_METATYPE(TItemKind)
Q_DECLARE_METATYPE(TParts)

namespace {

// Stands for the window: the mouse maps to the worksheet unchanged, the
// picker answers with a fixed matrix, no cell is chosen unless set.
class THostDouble : public TSheetHost {
public:
    QPoint CursorToClient(QPoint screen) const override { return screen; }
    QPoint NewTilePlace(QPoint screen, const TMatrix&) override { return screen + QPoint(1000, 0); }
    TMatrix* PickMatrix(const QString& prompt) override
    {
        Prompts << prompt;
        return Picked;
    }
    std::optional<QPoint> CurrentCell(int) const override { return Cell; }

    TMatrix* Picked = nullptr;
    std::optional<QPoint> Cell;
    QStringList Prompts;
};

TTileRecord Tile(const char* name, std::initializer_list<double> columnValues, int cols, QPoint at = {10, 10})
{
    TTileRecord tile;
    const int rows = int(columnValues.size()) / cols;
    tile.Matrix.SetSize(cols, rows);
    int k = 0;
    for (double v : columnValues) {
        tile.Matrix.Data.Items[size_t(k / rows)][size_t(k % rows)] = v;
        ++k;
    }
    tile.Matrix.Data.Name = name;
    tile.Matrix.Data.Left = at.x();
    tile.Matrix.Data.Top = at.y();
    tile.Title = tile.ListString = QString::fromUtf8(name);
    tile.Hint = QStringLiteral("Матрица \"%1\"").arg(tile.Title);
    tile.Pos = at;
    return tile;
}

// Everything a document holds, one line per record, elements bit for bit.
QStringList Snapshot(const TWorksheet& sheet)
{
    QStringList lines;
    for (int i = 0; i < sheet.TileCount(); ++i) {
        const TTileRecord& t = sheet.Tile(i);
        const TSimpMatrix& d = t.Matrix.Data;
        QStringList bits;
        for (const auto& column : d.Items)
            for (double v : column)
                bits << QString::number(std::bit_cast<quint64>(v), 16);
        lines << QStringLiteral("tile '%1' '%2' '%3' {%4} %5x%6 [%7] at %8,%9 panel %10,%11 layer %12")
                     .arg(t.ListString, t.Title, t.Hint, QString::fromStdString(d.Comment))
                     .arg(d.ColCount)
                     .arg(d.RowCount)
                     .arg(bits.join(u' '))
                     .arg(d.Left)
                     .arg(d.Top)
                     .arg(t.Pos.x())
                     .arg(t.Pos.y())
                     .arg(t.Layer);
    }
    for (int i = 0; i < sheet.LabelCount(); ++i)
        lines << QStringLiteral("label '%1' at %2,%3 layer %4")
                     .arg(sheet.Label(i).Text)
                     .arg(sheet.Label(i).Pos.x())
                     .arg(sheet.Label(i).Pos.y())
                     .arg(sheet.Label(i).Layer);
    return lines;
}

using TSheetStep = std::function<void(TSheetContext&)>;

} // namespace

Q_DECLARE_METATYPE(TSheetStep)

class TestSheetDocument : public QObject {
    Q_OBJECT

    ScriptedPlatform platform;
    THostDouble host;
    std::unique_ptr<TWorksheet> sheet;
    std::unique_ptr<TUndoHistory> history;

    TSheetContext Context() { return {*sheet, *history, platform, host}; }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        platform.ClearLog();
        host = THostDouble();
        sheet = std::make_unique<TWorksheet>();
        history = std::make_unique<TUndoHistory>();
        sheet->Insert(0, Tile("A", {1, 2, 3, 4}, 2));
        sheet->Insert(1, Tile("B", {5, 6}, 1, {100, 10}));
        sheet->Insert(0, TLabelRecord{QStringLiteral("метка"), {5, 200}});
    }
    void cleanup() { QVERIFY2(platform.Problems().isEmpty(), qPrintable(platform.Problems())); }

    // Each operation says what happened, to which kind and index.
    void operationsSignal()
    {
        qRegisterMetaType<TItemKind>();
        qRegisterMetaType<TParts>();
        QSignalSpy inserted(sheet.get(), &TWorksheet::Inserted);
        QSignalSpy removed(sheet.get(), &TWorksheet::Removed);
        QSignalSpy changed(sheet.get(), &TWorksheet::Changed);

        sheet->Insert(1, Tile("C", {7}, 1));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][0].value<TItemKind>(), TItemKind::Tile);
        QCOMPARE(inserted[0][1].toInt(), 1);
        QCOMPARE(sheet->Tile(1).Title, QStringLiteral("C"));
        // A record without a layer lies above everything before it.
        QVERIFY(sheet->Tile(1).Layer > sheet->Label(0).Layer);

        TTileRecord other = Tile("D", {8, 9}, 2);
        sheet->Swap(2, other, kAllParts & ~TParts(TPart::Items));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][1].toInt(), 2);
        QCOMPARE(changed[0][2].value<TParts>(), kAllParts & ~TParts(TPart::Items));
        // Without items the elements stayed; everything else came in.
        QCOMPARE(sheet->Tile(2).Title, QStringLiteral("D"));
        QCOMPARE(sheet->Tile(2).Matrix.Data.ColCount, 1);
        QCOMPARE(other.Title, QStringLiteral("B"));

        const TMatrix* kept = &sheet->Tile(0).Matrix;
        QVERIFY_THROWS_EXCEPTION(ERunError, sheet->Change<TTileRecord>(0, TPart::Items, [](TTileRecord& t) {
            t.Matrix.Data.Items[0][0] = 42;
            throw ERangeError();
        }));
        // Cut short, the change is announced all the same.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(sheet->Tile(0).Matrix.Data.Items[0][0], 42.0);

        const TLabelRecord label = sheet->Take<TLabelRecord>(0);
        QCOMPARE(label.Text, QStringLiteral("метка"));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed[0][0].value<TItemKind>(), TItemKind::Label);
        QCOMPARE(sheet->LabelCount(), 0);
        // Records keep their addresses while others come and go.
        QCOMPARE(&sheet->Tile(0).Matrix, kept);
        QCOMPARE(sheet->IndexOfMatrix(kept), 0);

        QVERIFY_THROWS_EXCEPTION(EListError, sheet->Take<TTileRecord>(3));
        QVERIFY_THROWS_EXCEPTION(EListError, sheet->Insert(5, TTileRecord()));
    }

    void matrixListFollowsTheDocument()
    {
        TMatrixList list(*sheet);
        QCOMPARE(list.Count(), 2);
        QStringList names;
        for (const auto& entry : list)
            names << entry.String;
        QCOMPARE(names, (QStringList{"A", "B"}));
        QCOMPARE(list[1].Object, &sheet->MatrixOf(1));
        sheet->Take<TTileRecord>(0);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list[0].String, QStringLiteral("B"));
    }

    // Every kind of step: done, undone twice and redone twice, each time
    // the whole document as it was.
    void undoRedo_data()
    {
        QTest::addColumn<TSheetStep>("step");
        QTest::newRow("new tile") << TSheetStep([](TSheetContext& c) {
            TMatrix m;
            m.SetSize(1, 1);
            m.Data.Name = "N";
            AddMatrixTile(c, &m, QString(), false);
        });
        QTest::newRow("new label") << TSheetStep([](TSheetContext& c) { AddTextLabel(c, false, QStringLiteral("текст")); });
        QTest::newRow("delete") << TSheetStep([](TSheetContext& c) { DeleteTile(c, 0, QStringLiteral("Удалить «A»")); });
        QTest::newRow("elements") << TSheetStep([](TSheetContext& c) { MakeZeroTile(c, 1, QStringLiteral("Нулевая «B»")); });
        QTest::newRow("in place, keeps elements") << TSheetStep([](TSheetContext& c) {
            RunInPlace(c, 0, Compute::InverseInPlace, QStringLiteral("Обратн. матрица"));
        });
        QTest::newRow("in place, runs again") << TSheetStep([](TSheetContext& c) {
            RunInPlace(c, 0, Compute::TransposeInPlace, QStringLiteral("Транспонировать"));
        });
        QTest::newRow("texts only") << TSheetStep([this](TSheetContext& c) {
            platform.QueueInput(QStringLiteral("Новое имя"));
            RenameTile(c, 0, QStringLiteral("Переименовать «A»"));
        });
        QTest::newRow("label moved") << TSheetStep([](TSheetContext& c) {
            const TLabelRecord before = c.Sheet.Label(0);
            c.Sheet.Change<TLabelRecord>(0, TPart::Place, [](TLabelRecord& l) { l.Pos = {70, 70}; });
            RecordLabelChange(c, 0, before, QStringLiteral("Переместить «метка»"));
        });
    }
    void undoRedo()
    {
        QFETCH(TSheetStep, step);
        TSheetContext context = Context();
        const QStringList before = Snapshot(*sheet);
        step(context);
        const QStringList after = Snapshot(*sheet);
        QVERIFY(after != before);
        QCOMPARE(history->Count(), 1);
        for (int k = 0; k < 2; ++k) {
            history->Undo();
            QCOMPARE(Snapshot(*sheet), before);
            history->Redo();
            QCOMPARE(Snapshot(*sheet), after);
        }
    }

    // A step that moves only elements keeps none of them.
    void selfUndoingStepKeepsNoElements()
    {
        TSheetContext context = Context();
        sheet->Insert(2, Tile("Big", {0}, 1));
        sheet->Change<TTileRecord>(2, TPart::Items, [](TTileRecord& t) {
            t.Matrix.SetSize(300, 300);
            t.Matrix.Data.Items[0][1] = 1;
        });
        RunInPlace(context, 2, Compute::TransposeInPlace, QStringLiteral("Транспонировать"));
        QCOMPARE(history->Count(), 1);
        QVERIFY(history->Bytes() < 300 * 300 * 8 / 10);
    }

    // One step past the byte limit is not kept: the earlier steps stay when
    // it left every item at its place, and go when it did not.
    void stepTooLargeToKeep()
    {
        TSheetContext context = Context();
        QSignalSpy notKept(history.get(), &TUndoHistory::NotKept);
        platform.QueueInput(QStringLiteral("C"));
        RenameTile(context, 0, QStringLiteral("Переименовать «A»"));
        history->SetByteLimit(history->Bytes() + 2000);
        sheet->Change<TTileRecord>(1, TPart::Items, [](TTileRecord& t) { t.Matrix.SetSize(40, 40); });
        platform.QueueInput(QStringLiteral("3"));
        FillTile(context, 1, QStringLiteral("Заполнить «B»"));
        QCOMPARE(notKept.size(), 1);
        QCOMPARE(notKept[0][0].toString(), QStringLiteral("Заполнить «B»"));
        QCOMPARE(history->Count(), 1);
        QCOMPARE(history->UndoText(), QStringLiteral("Переименовать «A»"));

        DeleteTile(context, 1, QStringLiteral("Удалить «B»"));
        QCOMPARE(notKept.size(), 2);
        QCOMPARE(history->Count(), 0);
    }

    // The paths work on an index and ask through the platform and the host.
    void pathsWorkOnIndices()
    {
        TSheetContext context = Context();
        host.Picked = &sheet->MatrixOf(1);
        platform.QueueInput(QStringLiteral("AB"));
        RunWithSecond(context, 0, Compute::Product, QStringLiteral("Умножение на матрицу..."));
        QCOMPARE(host.Prompts, QStringList{"Выберите 2ой множитель"});
        QCOMPARE(sheet->TileCount(), 3);
        const TTileRecord& product = sheet->Tile(2);
        QCOMPARE(product.Title, QStringLiteral("AB"));
        QCOMPARE(product.Hint, QStringLiteral("Произведение матриц \"A\" и \"B\""));
        // [1 3; 2 4] * [5; 6]
        QCOMPARE(product.Matrix.Data.Items[0], (std::vector<double>{23, 34}));
        QVERIFY(sheet->Modified);
        QCOMPARE(history->UndoText(), QStringLiteral("Умножение на матрицу «AB»"));

        // The cofactor needs a chosen cell; without one it says so.
        RunMessage(context, 0, Compute::Cofactor);
        QCOMPARE(platform.Messages().back().Text,
                 QStringLiteral("Сначала выберите элемент матрицы: щёлкните по его ячейке левой кнопкой мыши."));
        host.Cell = QPoint(2, 1);
        RunMessage(context, 0, Compute::Cofactor);
        QCOMPARE(platform.Messages().back().Text, QStringLiteral("Алгебраическое дополнение равно -2"));
    }

    // Loading fills a document of its own; a file that cannot be read leaves
    // it empty, and appending puts its records above the others.
    void loadIntoOwnDocument()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.hws"));
        WriteWorksheetFile(*sheet, path);

        TWorksheet loaded;
        TUndoHistory scratch;
        TSheetContext into{loaded, scratch, platform, host};
        ReadWorksheetFile(into, path);
        QCOMPARE(Snapshot(loaded).size(), Snapshot(*sheet).size());
        QCOMPARE(loaded.Tile(1).Matrix.Data.Items, sheet->Tile(1).Matrix.Data.Items);
        QCOMPARE(loaded.Label(0).Text, QStringLiteral("метка"));

        const uint64_t top = std::max(sheet->Tile(0).Layer, sheet->Tile(1).Layer);
        sheet->Append(loaded);
        QCOMPARE(loaded.TileCount() + loaded.LabelCount(), 0);
        QCOMPARE(sheet->TileCount(), 4);
        QCOMPARE(sheet->LabelCount(), 2);
        QVERIFY(sheet->Label(1).Layer > top);
        QVERIFY(sheet->Tile(2).Layer > sheet->Label(1).Layer);

        TWorksheet none;
        TSheetContext noneContext{none, scratch, platform, host};
        QVERIFY_THROWS_EXCEPTION(ERunError, ReadWorksheetFile(noneContext, dir.filePath(QStringLiteral("no.hws"))));
        QVERIFY(none.IsEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSheetDocument)
#include "tst_sheet_document.moc"

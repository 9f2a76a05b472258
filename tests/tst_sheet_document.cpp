// The worksheet document without any window: its four operations and the
// signals they give, undo and redo of every kind of step, the history's
// limits, the shared command paths working on tile indices, and loading into
// a document of its own.

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ComputePaths.h"
#include "FileCommands.h"
#include "PickerItems.h"
#include "Errors.h"
#include "Recording.h"
#include "ScriptedPlatform.h"
#include "TileEdits.h"
#include "TileFactory.h"
#include "UndoSteps.h"
#include "Worksheet.h"
#include "WorksheetDocument.h"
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
    QPoint RoomNear(QPoint wanted, const TMatrix&) override { return wanted; }
    TMatrix* PickMatrix(const QString& prompt) override
    {
        Prompts << prompt;
        return Picked;
    }
    std::optional<QPoint> CurrentCell(int) const override { return Cell; }
    // As a grid of default columns shows it; a label 7 pixels a character.
    QSize TileExtent(const TMatrix& m) const override
    {
        return {41 * m.Data.ColCount + 2, 23 * m.Data.RowCount + 2 + 24};
    }
    QSize LabelExtent(const QString& text) const override { return {7 * int(text.size()) + 8, 17}; }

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
    tile.Name = QString::fromUtf8(name);
    tile.Comment = QStringLiteral("Матрица \"%1\"").arg(tile.Name);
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
        lines << QStringLiteral("tile '%1' '%2' %3x%4 [%5] at %6,%7 layer %8")
                     .arg(t.Name, t.Comment)
                     .arg(d.ColCount)
                     .arg(d.RowCount)
                     .arg(bits.join(u' '))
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
    std::unique_ptr<TWorksheetDocument> doc;
    TWorksheet* sheet = nullptr;
    TUndoHistory* history = nullptr;

    TSheetContext& Context() { return doc->Context; }
    QStringList Questions() const
    {
        QStringList texts;
        for (const TShownPrompt& prompt : platform.Prompts())
            if (prompt.Kind == TPromptKind::Question)
                texts << prompt.Text;
        return texts;
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        platform.ClearLog();
        host = THostDouble();
        doc = std::make_unique<TWorksheetDocument>(platform, host);
        sheet = &doc->Sheet;
        history = &doc->History;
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
        QSignalSpy inserted(sheet, &TWorksheet::Inserted);
        QSignalSpy removed(sheet, &TWorksheet::Removed);
        QSignalSpy changed(sheet, &TWorksheet::Changed);

        sheet->Insert(1, Tile("C", {7}, 1));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][0].value<TItemKind>(), TItemKind::Tile);
        QCOMPARE(inserted[0][1].toInt(), 1);
        QCOMPARE(sheet->Tile(1).Name, QStringLiteral("C"));
        // A record without a layer lies above everything before it.
        QVERIFY(sheet->Tile(1).Layer > sheet->Label(0).Layer);

        TTileRecord other = Tile("D", {8, 9}, 2);
        sheet->Swap(2, other, kAllParts & ~TParts(TPart::Items));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][1].toInt(), 2);
        QCOMPARE(changed[0][2].value<TParts>(), kAllParts & ~TParts(TPart::Items));
        // Without items the elements stayed; everything else came in.
        QCOMPARE(sheet->Tile(2).Name, QStringLiteral("D"));
        QCOMPARE(sheet->Tile(2).Matrix.Data.ColCount, 1);
        QCOMPARE(other.Name, QStringLiteral("B"));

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
        TSheetContext& context = Context();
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
        TSheetContext& context = Context();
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
        TSheetContext& context = Context();
        QSignalSpy notKept(history, &TUndoHistory::NotKept);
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
        TSheetContext& context = Context();
        host.Picked = &sheet->MatrixOf(1);
        platform.QueueInput(QStringLiteral("AB"));
        RunWithSecond(context, 0, Compute::Product, QStringLiteral("Умножение на матрицу..."));
        QCOMPARE(host.Prompts, QStringList{"Выберите 2ой множитель"});
        QCOMPARE(sheet->TileCount(), 3);
        const TTileRecord& product = sheet->Tile(2);
        QCOMPARE(product.Name, QStringLiteral("AB"));
        QCOMPARE(product.Comment, QStringLiteral("Произведение матриц \"A\" и \"B\""));
        // [1 3; 2 4] * [5; 6]
        QCOMPARE(product.Matrix.Data.Items[0], (std::vector<double>{23, 34}));
        QVERIFY(doc->Modified());
        QCOMPARE(history->UndoText(), QStringLiteral("Умножение на матрицу «AB»"));

        // The cofactor needs a chosen cell; without one it says so.
        RunMessage(context, 0, Compute::Cofactor);
        QCOMPARE(platform.Messages().back().Text,
                 QStringLiteral("Сначала выберите элемент матрицы: щёлкните по его ячейке левой кнопкой мыши."));
        host.Cell = QPoint(2, 1);
        RunMessage(context, 0, Compute::Cofactor);
        QCOMPARE(platform.Messages().back().Text, QStringLiteral("Алгебраическое дополнение равно -2"));
    }

    // A file opened through the model replaces the content with no prompt and
    // no step, as saved; one that cannot be read changes nothing.
    void openAndAppendThroughTheModel()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.hws"));
        // A tile without a name loads without one, and nothing is asked.
        TTileRecord nameless = Tile("", {9}, 1, {300, 10});
        sheet->Insert(2, std::move(nameless));
        QVERIFY(SaveWorksheetTo(Context(), path));
        QVERIFY(!doc->Modified());
        const QStringList saved = Snapshot(*sheet);

        TWorksheetDocument other(platform, host);
        QVERIFY(!OpenWorksheet(other.Context, path));
        QCOMPARE(Snapshot(other.Sheet).size(), saved.size());
        QCOMPARE(other.Sheet.Tile(2).Name, QString());
        QCOMPARE(other.Sheet.Tile(1).Matrix.Data.Items, sheet->Tile(1).Matrix.Data.Items);
        QCOMPARE(other.History.Count(), 0);
        QVERIFY(!other.Modified());
        QCOMPARE(other.File.Path(), path);
        QVERIFY(platform.Prompts().empty());

        QVERIFY_THROWS_EXCEPTION(ERunError, OpenWorksheet(other.Context, dir.filePath(QStringLiteral("no.hws"))));
        QCOMPARE(Snapshot(other.Sheet).size(), saved.size());
        QCOMPARE(other.File.Path(), path);

        // Appended onto itself, the copy is one step and covers nothing.
        QVERIFY(!AppendWorksheet(other.Context, path, QStringLiteral("Подгрузить «w.hws»")));
        QCOMPARE(other.Sheet.TileCount(), 6);
        QCOMPARE(other.History.Count(), 1);
        QVERIFY(other.Modified());
        QCOMPARE(other.File.Path(), path);
        for (int i = 3; i < 6; ++i)
            for (int j = 0; j < 3; ++j)
                QVERIFY(!QRect(other.Sheet.Tile(i).Pos, host.TileExtent(other.Sheet.Tile(i).Matrix))
                             .intersects(QRect(other.Sheet.Tile(j).Pos, host.TileExtent(other.Sheet.Tile(j).Matrix))));
        QVERIFY(other.Sheet.Label(1).Pos.y() > other.Sheet.Tile(2).Pos.y());
        other.History.Undo();
        QCOMPARE(Snapshot(other.Sheet).size(), saved.size());
        QVERIFY(!other.Modified());

        // Into an empty, unmodified worksheet an append is an opening: no step.
        TWorksheetDocument empty(platform, host);
        QVERIFY(!AppendWorksheet(empty.Context, path, QStringLiteral("Подгрузить «w.hws»")));
        QCOMPARE(empty.History.Count(), 0);
        QVERIFY(!empty.Modified());
    }

    // "Очистить" is one step, and the worksheet is modified even when empty.
    void clearIsOneStep()
    {
        const QStringList before = Snapshot(*sheet);
        ClearWorksheet(Context(), QStringLiteral("Очистить"));
        QVERIFY(sheet->IsEmpty());
        QCOMPARE(history->Count(), 1);
        history->Undo();
        QCOMPARE(Snapshot(*sheet), before);
        history->Redo();
        history->SetClean();
        ClearWorksheet(Context(), QStringLiteral("Очистить"));
        QCOMPARE(history->Count(), 1);
        QVERIFY(doc->Modified());
    }

    // The saved state is the history's clean index: an edit, its undo, a
    // save, a redo past it and an undo back to it.
    void savedStateIsDerived()
    {
        doc->History.SetClean();
        QVERIFY(!doc->Modified());
        MakeZeroTile(Context(), 0, QStringLiteral("Нулевая «A»"));
        QVERIFY(doc->Modified());
        history->Undo();
        QVERIFY(!doc->Modified());
        history->Redo();
        QVERIFY(doc->Modified());
        history->SetClean();
        QVERIFY(!doc->Modified());
        history->Undo();
        QVERIFY(doc->Modified());
        history->Redo();
        QVERIFY(!doc->Modified());
        // A new step after an undo leaves the saved state out of reach.
        history->Undo();
        MakeIdentityTile(Context(), 0, QStringLiteral("Единичная «A»"));
        history->Undo();
        QVERIFY(doc->Modified());
        // A rename to the same name changes nothing, and still counts.
        history->SetClean();
        platform.QueueInput(QStringLiteral("A"));
        RenameTile(Context(), 0, QStringLiteral("Переименовать «A»"));
        QVERIFY(doc->Modified());
    }

    // An edit with no widget: typed, pasted and resized cells, a bad cell
    // that keeps the edit, the save, and the one step of it all.
    void editSession()
    {
        doc->History.SetClean();
        TEditSession& edit = doc->Edit;
        QSignalSpy began(&edit, &TEditSession::Began);
        QSignalSpy ended(&edit, &TEditSession::Ended);
        edit.Begin(0, QStringLiteral("Редактировать «A»"));
        QCOMPARE(began.size(), 1);
        QVERIFY(doc->Modified());   // entering is enough
        QVERIFY(!history->CanUndo());
        edit.Type(0, 0, QStringLiteral("7"));
        edit.Type(1, 1, QStringLiteral("1-3"));
        QCOMPARE(edit.Save(QStringLiteral("Cохранить «A»"))->Text, QStringLiteral("1-3"));
        QVERIFY(edit.IsOpen());
        QCOMPARE(sheet->Tile(0).Matrix.Data.Items[0][0], 1.0);   // all or nothing
        edit.Type(1, 1, QStringLiteral("0,5"));
        // A resize takes the typed values first.
        platform.QueueInput(QStringLiteral("3"));
        platform.QueueInput(QStringLiteral("2"));
        QVERIFY(!edit.Resize(QStringLiteral("Изменить размер «A»")));
        QCOMPARE(sheet->Tile(0).Matrix.Data.ColCount, 3);
        QCOMPARE(sheet->Tile(0).Matrix.Data.Items[0][0], 7.0);
        QCOMPARE(sheet->Tile(0).Matrix.Data.Items[1][1], 0.5);
        QVERIFY(edit.Typed().isEmpty());
        edit.Type(2, 0, QStringLiteral("1/3"));   // a fraction makes the tile exact
        QVERIFY(!edit.Save(QStringLiteral("Cохранить «A»")));
        QVERIFY(!edit.IsOpen());
        QCOMPARE(ended.size(), 1);
        QVERIFY(sheet->Tile(0).Matrix.IsExact());
        QCOMPARE(history->Count(), 1);
        QCOMPARE(history->UndoText(), QStringLiteral("Редактировать «A»"));
        history->Undo();
        QCOMPARE(sheet->Tile(0).Matrix.Data.ColCount, 2);
        QVERIFY(!sheet->Tile(0).Matrix.IsExact());
        QVERIFY(!doc->Modified());

        // An edit whose tile goes ends with nothing typed taken; one on a
        // later tile follows it to its new place.
        edit.Begin(1, QStringLiteral("Редактировать «B»"));
        edit.Type(0, 0, QStringLiteral("9"));
        sheet->Take<TTileRecord>(0);
        QCOMPARE(edit.Tile(), 0);
        DeleteTile(Context(), 0, QStringLiteral("Удалить «B»"));
        QVERIFY(!edit.IsOpen());
        QCOMPARE(ended.size(), 2);
    }

    // Two tiles of one name are two items of the picker, each with its size
    // and place, each giving its own matrix; other names stay bare.
    void pickerTellsNamesakesApart()
    {
        sheet->Insert(2, Tile("A", {1, 2, 3, 4, 5, 6}, 3, {400, 300}));
        const std::vector<TPickerItem> items = PickerItems(*sheet);
        QCOMPARE(items.size(), size_t(3));
        QCOMPARE(items[0].String, QStringLiteral("A — 2 × 2, слева вверху"));
        QCOMPARE(items[1].String, QStringLiteral("B"));
        QCOMPARE(items[2].String, QStringLiteral("A — 2 × 3, справа внизу"));
        QCOMPARE(items[0].Object, &sheet->MatrixOf(0));
        QCOMPARE(items[2].Object, &sheet->MatrixOf(2));
    }

    // A name another tile has is asked about: No asks again, Yes keeps it.
    void takenNames()
    {
        platform.QueueInput(QStringLiteral("A"));
        platform.QueueConfirm(TAnswer::No);
        platform.QueueInput(QStringLiteral("C"));
        AddMatrixTile(Context(), nullptr, QString(), false);
        QCOMPARE(sheet->Tile(2).Name, QStringLiteral("C"));
        QCOMPARE(Questions().size(), 1);
        QCOMPARE(Questions()[0],
                 QStringLiteral("Матрица «A» уже есть на листе. Дать новой матрице это же имя?"));

        platform.QueueInput(QStringLiteral("B"));
        platform.QueueConfirm(TAnswer::Yes);
        RenameTile(Context(), 2, QStringLiteral("Переименовать «C»"));
        QCOMPARE(sheet->Tile(2).Name, QStringLiteral("B"));
        // The tile's own name is no other tile's: nothing asked.
        platform.QueueInput(QStringLiteral("A"));
        RenameTile(Context(), 0, QStringLiteral("Переименовать «A»"));
        QCOMPARE(Questions().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSheetDocument)
#include "tst_sheet_document.moc"

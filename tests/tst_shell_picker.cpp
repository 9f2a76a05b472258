// The picker dialog as a worksheet command opens it: its look, its items,
// and what each way of closing it returns.

#include "MatrListUnit.h"
#include "Matrix.h"
#include "ScriptedPlatform.h"
#include "Worksheet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <array>

namespace {

// One user action or check per value; Perform turns a list of them into events on the shown
// dialog.
enum class Step { SelectFirst, SelectSecond, SelectThird, Ok, DoubleClickSecond, DoubleClickBelowItems,
                  Cancel, CloseBox, Enter, Esc, ClearSelection, ExpectOpen };

// Clicks the centre of the row's visual rectangle on the viewport, where mouse events for list
// items are delivered; the row must exist.
void ClickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The events of a real double-click: a click, then the double-click itself.
void DoubleClick(QListWidget* list, const QPoint& at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Runs the steps on the shown dialog; returns false if it closed too early.
bool Perform(TForm2& dialog, const QList<Step>& steps)
{
    // Visibility is checked before every step, so ExpectOpen, which does nothing itself, fails the
    // run when the step before it closed the dialog; any step after a closing one fails the same
    // way.
    for (const Step step : steps) {
        if (!dialog.isVisible())
            return false;
        switch (step) {
        case Step::SelectFirst: ClickRow(dialog.LB1, 0); break;
        case Step::SelectSecond: ClickRow(dialog.LB1, 1); break;
        case Step::SelectThird: ClickRow(dialog.LB1, 2); break;
        case Step::Ok: QTest::mouseClick(dialog.Button1, Qt::LeftButton); break;
        case Step::DoubleClickSecond:
            DoubleClick(dialog.LB1, dialog.LB1->visualItemRect(dialog.LB1->item(1)).center());
            break;
        case Step::DoubleClickBelowItems:
            // 10 px in and 5 px above the bottom of the 177 px-high list: below the three 13 px
            // rows, so on no item.
            DoubleClick(dialog.LB1, QPoint(10, dialog.LB1->viewport()->height() - 5));
            break;
        case Step::Cancel: QTest::mouseClick(dialog.Button2, Qt::LeftButton); break;
        // close() takes the same way out as the title bar's close box.
        case Step::CloseBox: dialog.close(); break;
        case Step::Enter: QTest::keyClick(dialog.LB1, Qt::Key_Return); break;
        case Step::Esc: QTest::keyClick(dialog.LB1, Qt::Key_Escape); break;
        case Step::ClearSelection: dialog.LB1->clearSelection(); break;
        case Step::ExpectOpen: break;
        }
    }
    // True means each step ran while the dialog was still shown; whether the last step closed it
    // is left to the result checks in pick.
    return true;
}

// Checks the designed pixel layout; called from inside the queued dialog callback, so the dialog
// is shown and laid out.
void CheckLook(const TForm2& dialog)
{
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Список матриц"));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("Выберите 2ой множитель"));
    QCOMPARE(dialog.Label1->pos(), QPoint(8, 5));
    // "ОК" is written in Cyrillic letters.
    QCOMPARE(dialog.Button1->text(), QString::fromUtf16(u"\u041E\u041A"));
    QCOMPARE(dialog.Button2->text(), QStringLiteral("Отмена"));
    // The size at the design width with this short prompt; a longer prompt widens it, as
    // longPromptWidensTheDialog checks.
    QCOMPARE(dialog.size(), QSize(170, 242));
    QCOMPARE(dialog.LB1->geometry(), QRect(8, 24, 155, 177));
    QCOMPARE(dialog.Button1->geometry(), QRect(8, 208, 75, 25));
    QCOMPARE(dialog.Button2->geometry(), QRect(88, 208, 75, 25));
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
    // No button is default or auto-default, so Enter pressed in the list does not press a button
    // and is handled by the list.
    QVERIFY(!dialog.Button1->isDefault() && !dialog.Button1->autoDefault());
    QVERIFY(!dialog.Button2->isDefault() && !dialog.Button2->autoDefault());
    // The first item is chosen: Enter takes it at once.
    QCOMPARE(dialog.LB1->selectedItems().size(), dialog.LB1->count() > 0 ? 1 : 0);
    QVERIFY(dialog.LB1->count() == 0 || dialog.LB1->item(0)->isSelected());
    for (int row = 0; row < dialog.LB1->count(); ++row)
        QCOMPARE(dialog.LB1->visualItemRect(dialog.LB1->item(row)).height(), 13);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred on the primary screen's available area within one pixel, allowing for halving odd
    // sizes.
    QVERIFY(qAbs(dialog.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(dialog.frameGeometry().center().y() - screen.center().y()) <= 1);
}

} // namespace

// The same test object runs all tests, so sheet_ and list_ live across them; init rebuilds the
// tiles and the platform for each test.
class TestShellPicker : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void listsMatricesInOrder();
    void pick_data();
    void pick();
    void longPromptWidensTheDialog();

private:
    // Declared before list_, which is built from it: member order decides initialisation order.
    TWorksheet sheet_;
    TMatrixList list_{sheet_};
    // Pointers to the three tiles' matrices, taken again in init; the picker's results are
    // compared to them by identity.
    TMatrix* matrices_[3] = {};
    // Owned here: created in init and deleted in cleanup.
    ScriptedPlatform* platform_ = nullptr;
};

void TestShellPicker::init()
{
    platform_ = new ScriptedPlatform;
    // Removes the tiles left by the previous test so each test sees exactly A, B, A.
    while (sheet_.TileCount() > 0)
        sheet_.Take<TTileRecord>(0);
    // Two matrices share a name: they are still two items.
    for (const char* name : {"A", "B", "A"}) {
        TTileRecord tile;
        tile.Name = QString::fromLatin1(name);
        // Each tile goes to the end, so index order is A, B, A.
        sheet_.Insert(sheet_.TileCount(), std::move(tile));
    }
    for (int i = 0; i < 3; ++i)
        matrices_[i] = &sheet_.MatrixOf(i);
}

void TestShellPicker::cleanup()
{
    QVERIFY2(platform_->Problems().isEmpty(), qPrintable(platform_->Problems()));
    delete platform_;
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 1000);
}

void TestShellPicker::looksAsDesigned()
{
    TMatrix* picked = nullptr;
    // CheckLook runs inside the callback while the picker's dialog is shown; only the look is
    // checked, so the callback just rejects.
    platform_->QueueDialog([](QDialog& shown) {
        CheckLook(static_cast<TForm2&>(shown));
        return int(QDialog::Rejected);
    });
    TForm2::PickMatrix(*platform_, QStringLiteral("Выберите 2ой множитель"), list_, picked);
}

void TestShellPicker::listsMatricesInOrder()
{
    TMatrix* picked = nullptr;
    QStringList items;
    platform_->QueueDialog([&items](QDialog& shown) {
        auto& dialog = static_cast<TForm2&>(shown);
        for (int row = 0; row < dialog.LB1->count(); ++row)
            items << dialog.LB1->item(row)->text();
        return int(QDialog::Rejected);
    });
    TForm2::PickMatrix(*platform_, QStringLiteral("Выберите 2ое слагаемое"), list_, picked);
    // Equal names stay separate items, in tile order.
    QCOMPARE(items, (QStringList{"A", "B", "A"}));
}

void TestShellPicker::pick_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("chosen");      // index into the list, -1 for none
    QTest::addColumn<bool>("listError");  // an error box was shown (never: nothing chosen reaches a command)

    QTest::newRow("OK") << QList<Step>{Step::SelectSecond, Step::Ok} << 1 << false;
    QTest::newRow("OK on the second of two equal names")
        << QList<Step>{Step::SelectThird, Step::Ok} << 2 << false;
    QTest::newRow("double-click") << QList<Step>{Step::DoubleClickSecond} << 1 << false;
    QTest::newRow("double-click below the items acts on the selection")
        << QList<Step>{Step::SelectFirst, Step::DoubleClickBelowItems} << 0 << false;
    QTest::newRow("Cancel after selecting") << QList<Step>{Step::SelectSecond, Step::Cancel} << -1 << false;
    QTest::newRow("close box") << QList<Step>{Step::SelectSecond, Step::CloseBox} << -1 << false;
    // The first item is chosen when the list opens.
    QTest::newRow("OK at once takes the first") << QList<Step>{Step::Ok} << 0 << false;
    QTest::newRow("Enter at once takes the first") << QList<Step>{Step::Enter} << 0 << false;
    // OK with nothing selected must leave the dialog open; ExpectOpen checks that before Cancel
    // closes it.
    QTest::newRow("OK with the choice taken away stays open, no box, then Cancel")
        << QList<Step>{Step::ClearSelection, Step::Ok, Step::ExpectOpen, Step::Cancel} << -1 << false;
    QTest::newRow("OK with the choice taken away stays open, then a choice")
        << QList<Step>{Step::ClearSelection, Step::Ok, Step::SelectFirst, Step::Ok} << 0 << false;
    QTest::newRow("double-click below the items with the choice taken away")
        << QList<Step>{Step::ClearSelection, Step::DoubleClickBelowItems, Step::ExpectOpen, Step::CloseBox} << -1
        << false;
    QTest::newRow("Esc cancels") << QList<Step>{Step::SelectSecond, Step::Esc} << -1 << false;
    QTest::newRow("Enter chooses") << QList<Step>{Step::SelectThird, Step::Enter} << 2 << false;
    QTest::newRow("Enter with the choice taken away stays open, then Cancel")
        << QList<Step>{Step::ClearSelection, Step::Enter, Step::ExpectOpen, Step::Cancel} << -1 << false;
}

void TestShellPicker::pick()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, chosen);
    QFETCH(bool, listError);

    // A result of an earlier call must not leak into this one.
    TMatrix* picked = matrices_[0];
    // Stays false if the callback never ran, so a picker that shows no dialog fails too.
    bool completed = false;
    platform_->QueueDialog([&](QDialog& shown) {
        completed = Perform(static_cast<TForm2&>(shown), steps);
        return int(QDialog::Rejected);
    });
    TMatrix* const result = TForm2::PickMatrix(*platform_, QStringLiteral("Выберите вычитаемое"), list_, picked);

    QVERIFY2(completed, "the dialog closed before the last step");
    // -1 stands for no matrix; otherwise the matrix of that tile, e.g. 2 is the second "A", not
    // the first.
    TMatrix* const expected = chosen < 0 ? nullptr : matrices_[chosen];
    QCOMPARE(result, expected);
    // The out parameter must match the return value, including null, which has to overwrite the
    // preset matrices_[0].
    QCOMPARE(picked, expected);
    if (listError) {
        QCOMPARE(platform_->Messages().size(), 1u);
        QVERIFY(platform_->Messages().front().Text.contains(QStringLiteral("(List index out of bounds (-1))")));
        QCOMPARE(platform_->Messages().front().Caption, QStringLiteral("Матрицы"));
        QCOMPARE(platform_->Messages().front().Icon, TMsgIcon::Error);
    } else {
        QVERIFY(platform_->Messages().empty());
    }
}

// The prompt is never cut: the dialog widens for it, and each item's tooltip
// gives its matrix's size.
void TestShellPicker::longPromptWidensTheDialog()
{
    // Only tile 1 gets a size: SetSize(4, 3) shows as "3 × 4" in its tooltip, while the other
    // tiles stay 0 × 0.
    sheet_.Change<TTileRecord>(1, TPart::Items, [](TTileRecord& t) { t.Matrix.SetSize(4, 3); });
    TMatrix* picked = nullptr;
    const QString prompt = QStringLiteral("Выберите правую часть системы");
    QStringList tips;
    QRect label;
    QRect list;
    int width = 0;
    int labelHint = 0;
    platform_->QueueDialog([&](QDialog& shown) {
        auto& dialog = static_cast<TForm2&>(shown);
        label = dialog.Label1->geometry();
        labelHint = dialog.Label1->sizeHint().width();
        list = dialog.LB1->geometry();
        width = dialog.width();
        for (int row = 0; row < dialog.LB1->count(); ++row)
            tips << dialog.LB1->item(row)->toolTip();
        return int(QDialog::Rejected);
    });
    TForm2::PickMatrix(*platform_, prompt, list_, picked);
    // kDesignWidth is the dialog's width before widening; this prompt needs more.
    QVERIFY(width > TForm2::kDesignWidth);
    QVERIFY(label.right() < width && list.right() < width);
    // The label has its full size hint, so none of the prompt is cut.
    QCOMPARE(label.width(), labelHint);
    QCOMPARE(tips, (QStringList{"0 × 0", "3 × 4", "0 × 0"}));
}

QTEST_MAIN(TestShellPicker)
#include "tst_shell_picker.moc"

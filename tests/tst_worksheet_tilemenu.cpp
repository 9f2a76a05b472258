// The tile menu as a whole: its items, captions, shortcuts and initial
// state, the two menu states, and which shortcuts act in which state.

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include "TileMenuFixture.h"

namespace {
struct TItem {
    const char* Name;
    // Each entry sets both the expected visibility and the expected enabled flag, because items()
    // compares Shown against isVisible() and against isEnabled(); the Parent of a separator is the
    // menu it sits in.
    const char* Parent;   // the submenu's item name, or "PopupMenu1"
    const char* Caption;
    // An empty string gives an empty QKeySequence, so an entry with "" requires that the action
    // has no shortcut at all.
    const char* Shortcut;
    bool Shown;
};

// Entries are grouped by Parent in items(), so only their relative order within one parent
// matters: each parent's entries must follow that menu's action order exactly, while rows of
// different parents may interleave freely. Separators are listed with the caption "-".
const TItem kItems[] = {
    {"N1", "PopupMenu1", "Изменить размер", "Ins", false},
    {"C2", "PopupMenu1", "Cтандартные", "", false},
    {"N24", "C2", "Единичная", "Ctrl+1", true},
    {"N25", "C2", "Нулевая", "Ctrl+0", true},
    {"N46", "PopupMenu1", "Загрузить из файла...", "", false},
    {"N4", "PopupMenu1", "Заполнить...", "Ctrl+F", false},
    {"C1", "PopupMenu1", "Cохранить", "Ctrl+S", false},
    {"N2", "PopupMenu1", "Редактировать", "Ctrl+E", true},
    {"N35", "PopupMenu1", "Вычислить", "", true},
    {"N5", "N35", "Определитель", "Ctrl+D", true},
    {"N6", "N35", "Алг. дополнение", "Ctrl+A", true},
    {"ExactComputeSeparator", "N35", "-", "", true},
    {"ExactDeterminant", "N35", "Точный определитель", "", true},
    {"Rank", "N35", "Ранг", "", true},
    {"Trace", "N35", "След", "", true},
    {"Norms", "N35", "Нормы и число обусловленности", "", true},
    {"CharacteristicPolynomial", "N35", "Характеристический многочлен", "", true},
    {"ComputeEigenvalues", "N35", "Собственные значения", "", true},
    {"ComputeEigenvectors", "N35", "Собственные векторы", "", true},
    {"SylvesterCriterion", "N35", "Критерий Сильвестра", "", true},
    {"N10", "PopupMenu1", "Преобразовать", "", true},
    {"N9", "N10", "Обратн. матрица", "", true},
    {"N8", "N10", "Транспонировать", "", true},
    {"N7", "N10", "Матрица алг. дополнений", "", true},
    {"N16", "N10", "Умножение на число", "", true},
    {"N32", "N10", "Обмена строк", "", true},
    {"N33", "N10", "Обмена столбцов", "", true},
    {"N18", "PopupMenu1", "Матрица преобразования", "", true},
    {"N19", "N18", "Обратн. матрица", "", true},
    {"N20", "N18", "Транспонирование", "", true},
    {"N21", "N18", "Матрица алг. дополнений", "", true},
    {"N17", "N18", "Умножение на число", "", true},
    {"N30", "N18", "Обмена строк", "", true},
    {"N31", "N18", "Обмена столбцов", "", true},
    {"ExactTransformSeparator", "N18", "-", "", true},
    {"ExactInverse", "N18", "Точная обратная матрица", "", true},
    {"Echelon", "N18", "Ступенчатый вид", "", true},
    {"Power", "N18", "Степень...", "", true},
    {"PseudoInverse", "N18", "Псевдообратная матрица", "", true},
    {"N3", "PopupMenu1", "Др. операции", "", true},
    {"N13", "N3", "Умножение на матрицу...", "", true},
    {"N14", "N3", "Сложение с...", "", true},
    {"N15", "N3", "Вычитание...", "", true},
    {"N23", "N3", "Копирование матрицы...", "", true},
    {"C3", "N3", "Cравнение с матрицей...", "", true},
    {"SolveSeparator", "N3", "-", "", true},
    {"SolveSystem", "N3", "Решение системы...", "", true},
    {"N22", "PopupMenu1", "-", "", true},
    {"N11", "PopupMenu1", "Удалить", "Del", true},
    {"N12", "PopupMenu1", "Переименовать", "Ctrl+R", true},
    {"N43", "PopupMenu1", "Комментарий...", "", false},
    {"CopySeparator", "PopupMenu1", "-", "", true},
    {"CopyMatrix", "PopupMenu1", "Копировать", "Ctrl+C", true},
    {"CopyLatex", "PopupMenu1", "Копировать как LaTeX", "", true},
    {"SaveMatrixFile", "PopupMenu1", "Сохранить матрицу в файл...", "", true},
    {"ExactSeparator", "PopupMenu1", "-", "", true},
    {"Decompositions", "PopupMenu1", "Разложения", "", true},
    {"LuFactors", "Decompositions", "LU-разложение", "", true},
    {"QrFactors", "Decompositions", "QR-разложение", "", true},
    {"CholeskyFactor", "Decompositions", "Разложение Холецкого", "", true},
    {"SvdFactors", "Decompositions", "Сингулярное разложение", "", true},
    {"EigenSeparator", "Decompositions", "-", "", true},
    {"Eigenvalues", "Decompositions", "Собственные значения", "", true},
    {"Eigenvectors", "Decompositions", "Собственные векторы", "", true},
    {"NullSpace", "Decompositions", "Базис ядра", "", true},
    {"LeastSquares", "Decompositions", "Метод наименьших квадратов...", "", true},
    {"SimilarFormsSeparator", "Decompositions", "-", "", true},
    {"Diagonalization", "Decompositions", "Диагонализация", "", true},
    {"JordanForm", "Decompositions", "Жорданова форма", "", true},
    {"GramSchmidt", "Decompositions", "Ортогонализация (Грам–Шмидт)", "", true},
    {"Steps", "PopupMenu1", "По шагам", "", true},
    {"StepsDeterminantGauss", "Steps", "Определитель (метод Гаусса)", "", true},
    {"StepsDeterminantExpansion", "Steps", "Определитель (разложение по строке)", "", true},
    {"StepsInverseGaussJordan", "Steps", "Обратная матрица (метод Гаусса–Жордана)", "", true},
    {"StepsInverseAdjugate", "Steps", "Обратная матрица (через алгебраические дополнения)", "", true},
    {"StepsSystemGauss", "Steps", "Решение системы (метод Гаусса)...", "", true},
    {"StepsSystemCramer", "Steps", "Решение системы (метод Крамера)...", "", true},
    {"StepsRank", "Steps", "Ранг (элементарные преобразования)", "", true},
    {"StepsReducedEchelon", "Steps", "Ступенчатый вид", "", true},
    {"StepsEigen", "Steps", "Собственные значения и векторы", "", true},
    {"StepsSylvester", "Steps", "Критерий Сильвестра", "", true},
    {"ExactFractions", "PopupMenu1", "Точные дроби", "", true},
};

// Items that are visible and enabled only in the normal state; CheckState expects every one of
// them hidden and disabled while a tile is being edited.
const QStringList kNormalGroup{"N2", "N10", "N35", "N18", "N3", "ExactSeparator", "Decompositions", "Steps",
                               "ExactFractions"};
// The opposite group: shown and enabled only while editing, hidden and disabled otherwise. In
// kItems these entries start with Shown false, which matches the normal state checked at the end
// of items().
const QStringList kEditGroup{"C1", "N4", "N1", "C2", "N46", "N43"};
} // namespace

// Each test slot runs against a freshly opened fixture, and it fails in cleanup if the fixture's
// platform logged any problem during the slot.
class TestWorksheetTileMenu : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // The state the two groups show: true for editing, false for normal;
    // fails when the groups disagree.
    void CheckState(bool editing)
    {
        for (const QString& name : kNormalGroup) {
            QCOMPARE(f.sheet->MenuItem(name)->isVisible(), !editing);
            QCOMPARE(f.sheet->MenuItem(name)->isEnabled(), !editing);
        }
        for (const QString& name : kEditGroup) {
            QCOMPARE(f.sheet->MenuItem(name)->isVisible(), editing);
            QCOMPARE(f.sheet->MenuItem(name)->isEnabled(), editing);
        }
        // These three stay visible in both states; only their visibility is checked here, not
        // whether they are enabled.
        for (const char* name : {"N22", "N11", "N12"})
            QVERIFY(f.sheet->MenuItem(QString::fromLatin1(name))->isVisible());
    }

private slots:
    // Qt Test calls init before every test function and cleanup after it, so no state carries over
    // from one slot to the next.
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // Any problem the scripted platform recorded fails the slot, with the recorded text as the
        // message, before the fixture is closed.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    void items()
    {
        // In menu order, in their submenus, with their captions and initial state.
        QMap<QString, QStringList> order;
        for (const TItem& item : kItems) {
            const QString name = QString::fromLatin1(item.Name);
            QAction* action = f.sheet->MenuItem(name);
            QVERIFY2(action, item.Name);
            // Names are appended in table order under their parent's key; the QMap sorts only the
            // keys, so each list keeps the order of kItems.
            order[QString::fromLatin1(item.Parent)] << name;
            // A separator action is compared through the "-" placeholder instead of its text, so
            // separators need no caption of their own.
            QCOMPARE(action->isSeparator() ? QStringLiteral("-") : action->text(), QString::fromUtf8(item.Caption));
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(item.Shortcut)));
            QCOMPARE(action->isVisible(), item.Shown);
            QCOMPARE(action->isEnabled(), item.Shown);
        }
        // For every parent seen in the table, the menu's full action list must equal the table's
        // list. An action that is missing, extra or out of place in any submenu therefore fails.
        // The top menu is read from the sheet's member, and each submenu from its parent action's
        // menu().
        for (auto it = order.begin(); it != order.end(); ++it) {
            const QMenu* menu = it.key() == QLatin1String("PopupMenu1") ? f.sheet->PopupMenu1
                                                                          : f.sheet->MenuItem(it.key())->menu();
            QStringList names;
            for (const QAction* action : menu->actions())
                names << action->objectName();
            QCOMPARE(names, it.value());
        }
        // Latin C in three captions, Cyrillic everywhere else.
        QCOMPARE(f.sheet->MenuItem("C1")->text().at(0), QChar(u'C'));
        QCOMPARE(f.sheet->MenuItem("C2")->text().at(0), QChar(u'C'));
        QCOMPARE(f.sheet->MenuItem("C3")->text().at(0), QChar(u'C'));
        // Before any tile is edited, the menu shows the normal state.
        CheckState(false);
    }

    void menuOpensOnGrid()
    {
        TTilePanel* tile = f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2));
        QWidget* cells = tile->Grid()->viewport();
        // QTest's mouse press does not deliver a context-menu event, so one is built by hand. It
        // uses the same local point and that point mapped to global coordinates.
        QTest::mousePress(cells, Qt::RightButton, {}, QPoint(5, 5));
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), cells->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(cells, &request);
        QVERIFY(f.sheet->PopupMenu1->isVisible());
        // The right press also gives the grid keyboard focus, so menu commands find this tile as
        // the active one.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tile->Grid()));
        // The popup is hidden again so that it does not stay open while cleanup closes the
        // fixture.
        f.sheet->PopupMenu1->hide();
    }

    void twoStates()
    {
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2));
        // N2 switches to the editing state and C1 switches back. The menu groups and the grid's
        // Editing flag must change together both times.
        f.Trigger("N2");
        CheckState(true);
        QVERIFY(tile->Grid()->Editing());
        f.Trigger("C1");
        CheckState(false);
        QVERIFY(!tile->Grid()->Editing());
        // Deleting the tile being edited ends the edit: the normal menu is back.
        f.Trigger("N2");
        // N11 is triggered while editing, so the edit is still open when the tile goes.
        f.Trigger("N11");
        CheckState(false);
        // A tile added after the deletion must not inherit the ended edit: the menu stays normal
        // and the new grid is not editing.
        TTilePanel* other = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("B"), 2, 2));
        CheckState(false);
        QVERIFY(!other->Grid()->Editing());
    }

    void shortcuts_data()
    {
        // Each row gives a key sequence, whether it should act in the normal state and whether it
        // should act in the editing state, plus the answers to queue for the prompts it opens. For
        // example, Ins acts only while editing and consumes two answers, "3" and "1".
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("normal");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("Ins resize") << QKeySequence(Qt::Key_Insert) << false << true << QStringList{"3", "1"};
        QTest::newRow("Ctrl+1 identity") << QKeySequence(Qt::CTRL | Qt::Key_1) << false << true << QStringList{};
        QTest::newRow("Ctrl+0 zero") << QKeySequence(Qt::CTRL | Qt::Key_0) << false << true << QStringList{};
        QTest::newRow("Ctrl+F fill") << QKeySequence(Qt::CTRL | Qt::Key_F) << false << true << QStringList{"7"};
        QTest::newRow("Ctrl+S save") << QKeySequence(Qt::CTRL | Qt::Key_S) << false << true << QStringList{};
        QTest::newRow("Ctrl+E edit") << QKeySequence(Qt::CTRL | Qt::Key_E) << true << false << QStringList{};
        QTest::newRow("Ctrl+D determinant") << QKeySequence(Qt::CTRL | Qt::Key_D) << true << false << QStringList{};
        QTest::newRow("Ctrl+A cofactor") << QKeySequence(Qt::CTRL | Qt::Key_A) << true << false << QStringList{};
        // Del and Ctrl+R are the only shortcuts expected to act in both states.
        QTest::newRow("Del delete") << QKeySequence(Qt::Key_Delete) << true << true << QStringList{};
        QTest::newRow("Ctrl+R rename") << QKeySequence(Qt::CTRL | Qt::Key_R) << true << true << QStringList{"Z"};
    }
    void shortcuts()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, normal);
        QFETCH(bool, editing);
        QFETCH(QStringList, answers);
        // Every row runs twice: first in the normal state, then in the editing state, each time on
        // a fresh tile A holding 5, 6, 7, 8.
        for (bool inEditState : {false, true}) {
            // The change check below counts any matrix count other than one as an effect. Each
            // pass therefore has to begin with the newly added tile as the sheet's only matrix.
            f.sheet->Commands().N27Click();
            TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {5, 6, 7, 8}));
            TMatrixGrid* grid = tile->Grid();
            const bool fires = inEditState ? editing : normal;
            // This enters editing only when the pass wants editing and the grid is not yet
            // editing. It leaves editing only when the normal pass finds the edit group (C1) still
            // shown.
            if (inEditState != grid->Editing() && inEditState)
                f.Trigger("N2");
            else if (!inEditState && f.sheet->MenuItem("C1")->isVisible())
                f.Trigger("C1");
            // The log is cleared so that prompts or messages from the setup steps are not counted
            // as effects of the key.
            f.platform.ClearLog();
            // What a command would change: the data, the state, the boxes and prompts.
            const QList<double> before = TTileMenuFixture::Elements(*grid->Matrix());
            const bool wasEditing = grid->Editing();
            // Answers are queued only when the command is expected to act. A command that should
            // stay silent finds no input waiting.
            if (fires)
                for (const QString& answer : answers)
                    f.platform.QueueInput(answer);
            QTest::keySequence(grid, keys);
            // Any one effect counts as a change. For example, Del removes the only tile, so the
            // count becomes zero, and Ctrl+S in the editing state flips Editing back to false.
            const bool changed = f.sheet->MatrixList.Count() != 1 || f.platform.Messages().size() > 0
                                 || f.platform.Prompts().size() > 0 || grid->Editing() != wasEditing
                                 || TTileMenuFixture::Elements(*grid->Matrix()) != before;
            // The two values must agree both ways: a shortcut that acts in the wrong state fails,
            // and so does one that does nothing in the state where it should act.
            QVERIFY2(changed == fires, inEditState ? "in the editing state" : "in the normal state");
        }
    }

    void saveRefusedWhileCellEditorOpen()
    {
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2));
        f.Trigger("N2");
        // A current cell is set first so that the typed digit goes into cell (0,0).
        tile->Grid()->setCurrentIndex(tile->Grid()->model()->index(0, 0));
        // In the editing state, typing a digit opens the cell's line-edit editor, which then takes
        // the focus.
        QTest::keyClick(tile->Grid(), '5');
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Ctrl+S is sent to the open editor, not to the grid, so this checks that the save command
        // still runs and refuses to save.
        QTest::keySequence(editor, QKeySequence(Qt::CTRL | Qt::Key_S));
        // Exactly one message is shown; it is compared as the exact text, caption and icon.
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text,
                 QStringLiteral("Для сохранения матрицы  ее ячейки не должны быть в режиме редактирования"));
        QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Внимание!"));
        QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Information);
        // The refusal leaves the grid editing and the menu in its editing state.
        QVERIFY(tile->Grid()->Editing());
        CheckState(true);
    }
};

QTEST_MAIN(TestWorksheetTileMenu)
#include "tst_worksheet_tilemenu.moc"

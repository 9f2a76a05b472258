// The tile menu PopupMenu1, shared by every grid of the worksheet, and its
// two states: normal (computations) and editing (the edit group).
#include "MainUnit.h"

#include <QAction>
#include <QMenu>

#include "ComputeTable.h"
#include "MatrixGrid.h"
#include "Surface.h"

namespace {

using TRow = TMenuRow<TForm1::TRun>;

// Items after a submenu's separator are our additions to the designed menu.
// A computation runs a row of the computation tables.
const TRow kPopupMenu1[] = {
    {"N1",  nullptr, "Изменить размер",          "Ins",    &TSheetCommands::N1Click,  false},
    {"C2",  nullptr, "Cтандартные",               "",       {},                false},
    {"N24", "C2",    "Единичная",                 "Ctrl+1", &TSheetCommands::N24Click},
    {"N25", "C2",    "Нулевая",                   "Ctrl+0", &TSheetCommands::N25Click},
    {"N46", nullptr, "Загрузить из файла...",     "",       &TSheetCommands::N46Click, false},
    {"N4",  nullptr, "Заполнить...",              "Ctrl+F", &TSheetCommands::N4Click,  false},
    {"C1",  nullptr, "Cохранить",                 "Ctrl+S", &TSheetCommands::C1Click,  false},
    {"N2",  nullptr, "Редактировать",             "Ctrl+E", &TSheetCommands::N2Click},
    {"N35", nullptr, "Вычислить",                 "",       {}},
    {"N5",  "N35",   "Определитель",              "Ctrl+D", &Compute::Determinant},
    {"N6",  "N35",   "Алг. дополнение",           "Ctrl+A", &Compute::Cofactor},
    {"ExactComputeSeparator", "N35", "-",         "",       {}},
    {"ExactDeterminant", "N35", "Точный определитель", "", &Compute::ExactDeterminant},
    {"Rank", "N35",  "Ранг",                      "",       &Compute::Rank},
    {"Trace", "N35", "След",                      "",       &Compute::Trace},
    {"Norms", "N35", "Нормы и число обусловленности", "",   &Compute::Norms},
    {"CharacteristicPolynomial", "N35", "Характеристический многочлен", "", &Compute::CharacteristicPolynomial},
    {"ComputeEigenvalues", "N35", "Собственные значения", "", &Compute::EigenvaluesMessage},
    {"ComputeEigenvectors", "N35", "Собственные векторы", "", &Compute::EigenvectorsMessage},
    {"SylvesterCriterion", "N35", "Критерий Сильвестра",  "", &Compute::SylvesterMessage},
    {"N10", nullptr, "Преобразовать",             "",       {}},
    {"N9",  "N10",   "Обратн. матрица",           "",       &Compute::InverseInPlace},
    {"N8",  "N10",   "Транспонировать",           "",       &Compute::TransposeInPlace},
    {"N7",  "N10",   "Матрица алг. дополнений",   "",       &Compute::CofactorsInPlace},
    {"N16", "N10",   "Умножение на число",        "",       &Compute::ScaleInPlace},
    {"N32", "N10",   "Обмена строк",              "",       &Compute::SwapRowsInPlace},
    {"N33", "N10",   "Обмена столбцов",           "",       &Compute::SwapColumnsInPlace},
    {"N18", nullptr, "Матрица преобразования",    "",       {}},
    {"N19", "N18",   "Обратн. матрица",           "",       &Compute::Inverse},
    {"N20", "N18",   "Транспонирование",          "",       &Compute::Transpose},
    {"N21", "N18",   "Матрица алг. дополнений",   "",       &Compute::Cofactors},
    {"N17", "N18",   "Умножение на число",        "",       &Compute::Scaled},
    {"N30", "N18",   "Обмена строк",              "",       &Compute::SwappedRows},
    {"N31", "N18",   "Обмена столбцов",           "",       &Compute::SwappedColumns},
    {"ExactTransformSeparator", "N18", "-",       "",       {}},
    {"ExactInverse", "N18", "Точная обратная матрица", "",  &Compute::ExactInverse},
    {"Echelon", "N18", "Ступенчатый вид",         "",       &Compute::Echelon},
    {"Power", "N18", "Степень...",                "",       &Compute::Power},
    {"PseudoInverse", "N18", "Псевдообратная матрица", "",  &Compute::PseudoInverse},
    {"N3",  nullptr, "Др. операции",              "",       {}},
    {"N13", "N3",    "Умножение на матрицу...",   "",       &Compute::Product},
    {"N14", "N3",    "Сложение с...",             "",       &Compute::Sum},
    {"N15", "N3",    "Вычитание...",              "",       &Compute::Difference},
    {"N23", "N3",    "Копирование матрицы...",    "",       &Compute::Copy},
    {"C3",  "N3",    "Cравнение с матрицей...",   "",       &TSheetCommands::C3Click},
    {"SolveSeparator", "N3", "-",                 "",       {}},
    {"SolveSystem", "N3", "Решение системы...",   "",       &Compute::Solve},
    {"N22", nullptr, "-",                         "",       {}},
    {"N11", nullptr, "Удалить",                   "Del",    &TSheetCommands::N11Click},
    {"N12", nullptr, "Переименовать",             "Ctrl+R", &TSheetCommands::N12Click},
    {"N43", nullptr, "Комментарий...",            "",       &TSheetCommands::N43Click, false},
    {"CopySeparator", nullptr, "-",               "",       {}},
    {"CopyMatrix", nullptr, "Копировать",         "Ctrl+C", &TSheetCommands::CopyMatrixClick},
    {"CopyLatex", nullptr, "Копировать как LaTeX", "",      &TSheetCommands::CopyLatexClick},
    {"SaveMatrixFile", nullptr, "Сохранить матрицу в файл...", "", &TSheetCommands::SaveMatrixFileClick},
    {"ExactSeparator", nullptr, "-",              "",       {}},
    {"Decompositions", nullptr, "Разложения",     "",       {}},
    {"LuFactors", "Decompositions", "LU-разложение", "",    &Compute::LuFactors},
    {"QrFactors", "Decompositions", "QR-разложение", "",    &Compute::QrFactors},
    {"CholeskyFactor", "Decompositions", "Разложение Холецкого", "", &Compute::CholeskyFactor},
    {"SvdFactors", "Decompositions", "Сингулярное разложение", "", &Compute::SvdFactors},
    {"EigenSeparator", "Decompositions", "-",  "",       {}},
    {"Eigenvalues", "Decompositions", "Собственные значения", "", &Compute::Eigenvalues},
    {"Eigenvectors", "Decompositions", "Собственные векторы", "", &Compute::Eigenvectors},
    {"NullSpace", "Decompositions", "Базис ядра", "",       &Compute::NullSpace},
    {"LeastSquares", "Decompositions", "Метод наименьших квадратов...", "", &Compute::LeastSquares},
    {"SimilarFormsSeparator", "Decompositions", "-", "",   {}},
    {"Diagonalization", "Decompositions", "Диагонализация", "", &Compute::DiagonalForm},
    {"JordanForm", "Decompositions", "Жорданова форма", "", &Compute::JordanFactors},
    {"GramSchmidt", "Decompositions", "Ортогонализация (Грам–Шмидт)", "", &Compute::Orthogonalization},
    {"Steps", nullptr, "По шагам",                "",       {}},
    {"StepsDeterminantGauss", "Steps", "Определитель (метод Гаусса)", "", &Compute::StepsDeterminantGauss},
    {"StepsDeterminantExpansion", "Steps", "Определитель (разложение по строке)", "", &Compute::StepsDeterminantExpansion},
    {"StepsInverseGaussJordan", "Steps", "Обратная матрица (метод Гаусса–Жордана)", "", &Compute::StepsInverseGaussJordan},
    {"StepsInverseAdjugate", "Steps", "Обратная матрица (через алгебраические дополнения)", "", &Compute::StepsInverseAdjugate},
    {"StepsSystemGauss", "Steps", "Решение системы (метод Гаусса)...", "", &Compute::StepsSystemGauss},
    {"StepsSystemCramer", "Steps", "Решение системы (метод Крамера)...", "", &Compute::StepsSystemCramer},
    {"StepsRank", "Steps", "Ранг (элементарные преобразования)", "", &Compute::StepsRank},
    {"StepsReducedEchelon", "Steps", "Ступенчатый вид", "",  &Compute::StepsReducedEchelon},
    {"StepsEigen", "Steps", "Собственные значения и векторы", "", &Compute::StepsEigen},
    {"StepsSylvester", "Steps", "Критерий Сильвестра", "", &Compute::StepsSylvester},
    {"ExactFractions", nullptr, "Точные дроби",   "",       &TSheetCommands::ExactFractionsClick},
};

// The groups the two menu states switch, each in its order.
const char* const kNormalGroup[] = {"N2", "N10", "N35", "N18", "N3", "ExactSeparator", "Decompositions",
                                    "Steps", "ExactFractions"};
// The edit group replaces the normal group while a grid is edited; the two share no name, so the
// order of hiding and showing between them never matters, and items in neither group (delete,
// rename, copy and the like) stay in both states.
const char* const kEditGroup[] = {"C1", "N4", "N1", "C2", "N46", "N43"};

} // namespace

// Finds the name of the row whose OnClick is the pointer `row`, so a caller holding a handler can
// reach its menu item.
QString TForm1::TileMenuItemFor(const void* row)
{
    for (const TRow& item : kPopupMenu1) {
        // Only a plain pointer alternative of the variant is compared with `row`; an empty
        // alternative or a member-function pointer (the TSheetCommands rows) always answers false.
        const bool runsIt = std::visit(
            [row](auto run) {
                // The cast is compiled only for pointer alternatives, because a member-function
                // pointer or an empty alternative cannot be cast to const void*.
                if constexpr (std::is_pointer_v<decltype(run)>)
                    return static_cast<const void*>(run) == row;
                return false;
            },
            item.OnClick);
        // Rows are searched in table order, so the first row with that handler wins.
        if (runsIt)
            return QString::fromLatin1(item.Name);
    }
    // An empty string when no row's pointer equals `row`, null included.
    return QString();
}

// Builds the one tile menu every grid opens from kPopupMenu1, then makes ExactFractions a check
// item; MenuItem looks it up by its row name, so this runs after AddMenu.
void TForm1::BuildTileMenu()
{
    // Parented to the form, so Qt deletes the menu with the form.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddMenu(PopupMenu1, kPopupMenu1);
    // Every grid carries the tile menu's shortcuts (NewTile).
    tileShortcuts_ = ShortcutsOf(PopupMenu1);
    // "Точные дроби" is checked while the tile it opens on is exact.
    QAction* exact = MenuItem(QStringLiteral("ExactFractions"));
    // Checkable, or the check set in aboutToShow would not show.
    exact->setCheckable(true);
    // Recomputed on each opening: one menu serves every grid, and the focused grid decides which
    // tile it is for.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, exact] {
        const TMatrixGrid* grid = GridOf(focusWidget());
        // Unchecked when focus is in no grid or the grid has no matrix.
        exact->setChecked(grid && grid->Matrix() && grid->Matrix()->IsExact());
    });
}

// Hides each named item and also disables it, so ItemReachable counts it, and every item beneath
// it, as unreachable.
void TForm1::HideItems(std::span<const char* const> names)
{
    for (const char* name : names) {
        QAction* item = MenuItem(QString::fromLatin1(name));
        // Invisible alone would leave the item enabled, and ItemReachable looks only at isEnabled.
        item->setVisible(false);
        item->setEnabled(false);
    }
}

// The mirror of HideItems: each named item becomes visible and enabled again.
void TForm1::ShowItems(std::span<const char* const> names)
{
    for (const char* name : names) {
        QAction* item = MenuItem(QString::fromLatin1(name));
        item->setVisible(true);
        item->setEnabled(true);
    }
}

// Switches the tile menu to editing: computations, transforms, decompositions and steps go, the
// edit group's commands come.
void TForm1::EnterEditState()
{
    // "Редактировать" (N2) is in the normal group, so it is hidden while a grid is already being
    // edited.
    HideItems(kNormalGroup);
    ShowItems(kEditGroup);
    // Ctrl+S is the tile's "Cохранить" while a grid is edited.
    MenuItem(QStringLiteral("Save"))->setShortcut(QKeySequence());
}

// Switches back to computations and hides the edit group.
void TForm1::EnterNormalState()
{
    ShowItems(kNormalGroup);
    HideItems(kEditGroup);
    // Ctrl+S returns to "Save" only after C1, whose row also lists Ctrl+S, was disabled by the
    // line above.
    MenuItem(QStringLiteral("Save"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
}

namespace {
// A menu opened by a key shows its first item chosen, so Enter and the
// arrows start from there as in the menu bar.
void ChooseFirstItem(QMenu* menu)
{
    // Hidden, disabled and separator items are passed over; in the normal state the edit group's
    // items are hidden and disabled, so the search goes past them.
    for (QAction* item : menu->actions())
        if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            // Set after popup, on the open menu, so the highlight shows at once.
            menu->setActiveAction(item);
            // If no item qualifies, nothing is chosen and the menu opens with no item chosen.
            return;
        }
}
} // namespace

// Opens the menu a right click would open, without the mouse: the tile menu when focus is in a
// grid, else PopupMenu3.
void TForm1::OpenMenuFromKeyboard()
{
    // At the grid's current cell (or its first), else at the focused widget.
    QWidget* focused = focusWidget();
    // GridOf maps the focused widget to its grid; a null answer means focus is elsewhere.
    if (TMatrixGrid* grid = focused ? GridOf(focused) : nullptr) {
        // With no current cell the first cell is used; in a grid with no cells that index is
        // invalid too.
        const QModelIndex cell = grid->currentIndex().isValid() ? grid->currentIndex() : grid->Cells()->index(0, 0);
        // An invalid cell falls back to the whole viewport, whose centre then places the menu.
        const QRect rect = cell.isValid() ? grid->visualRect(cell) : grid->viewport()->rect();
        // visualRect is in viewport coordinates, so the viewport, not the grid, maps the point to
        // the screen.
        const QPoint at = grid->viewport()->mapToGlobal(rect.center());
        // The opening point is noted before the menu opens.
        NoteMenuPlace(at);
        PopupMenu1->popup(at);
        ChooseFirstItem(PopupMenu1);
        return;
    }
    // Called before popup, so whatever it sets on PopupMenu3 is in place when the menu shows.
    PopupMenu3Popup();
    // A focused widget outside this form is no anchor; the surface is used instead.
    const QWidget* anchor = focused && isAncestorOf(focused) ? focused : surface_;
    // On the surface a fixed 20, 20 from its corner: the surface grows to cover every tile, so its
    // centre may lie out of view.
    const QPoint at = anchor->mapToGlobal(anchor == surface_ ? QPoint(20, 20) : anchor->rect().center());
    NoteMenuPlace(at);
    PopupMenu3->popup(at);
    ChooseFirstItem(PopupMenu3);
}

// Walks from the item up through parentItems_ until none is left, failing at the first disabled
// one; for example Rank under "Вычислить" (N35) is unreachable in the edit state, since N35 is
// hidden and disabled, though Rank itself stays enabled.
bool TForm1::ItemReachable(const QAction* item) const
{
    // A shortcut fires only while its item and every submenu above it are
    // enabled; Qt itself looks at the item alone.
    for (; item; item = parentItems_.value(item))
        if (!item->isEnabled())
            return false;
    // Also true for a null item, for which the loop never runs.
    return true;
}

#pragma once
// The commands of a worksheet's menus: each finds what it works on through
// the window (the focused tile, the grid being edited) and calls the
// document (TWorksheetDocument and the units of worksheet/model). The menu
// tables name these handlers; the window only shows what the document then
// says has changed.

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class QPoint;
class TForm1;
class TMatrixGrid;
class TWorksheetDocument;
struct TBadCell;
struct TInPlaceCommand;
struct TNewTileCommand;
struct TTwoMatrixCommand;
struct TMessageCommand;
struct TFactorsCommand;
struct TStepCommand;

class TSheetCommands {
public:
    using THandler = void (TSheetCommands::*)();
    // The choice of significant digits in the cells.
    struct TCellDigits {
        int Digits;
    };
    // What a menu item runs: a command, a row of the computation tables, or a digit count.
    using TRun = std::variant<std::monostate, THandler, const TInPlaceCommand*, const TNewTileCommand*,
                              const TTwoMatrixCommand*, const TMessageCommand*, const TFactorsCommand*, TCellDigits,
                              const TStepCommand*>;

    TSheetCommands(TForm1& view, TWorksheetDocument& doc) : view_(view), doc_(doc) {}

    // Runs what a menu item names on the focused tile; `caption`, the item's,
    // names the undo step.
    void Run(const QString& caption, const TRun& run);

    // Worksheet menu: "Матрицу...", "Текст...", "Очистить", "Отменить",
    // "Повторить", and the matrix from the clipboard.
    void N28Click();
    void N29Click();
    void N27Click();
    void UndoClick();
    void RedoClick();
    void PasteMatrixClick();
    // «Следующая матрица», «Предыдущая матрица» (F6, Shift+F6): the keyboard
    // goes from tile to tile in reading order; «Упорядочить матрицы».
    void NextTileClick();
    void PreviousTileClick();
    void ArrangeClick();

    // Tile menu: the editing commands (EditCommands.cpp) and "Точные дроби".
    void N2Click();
    void C1Click();
    void N1Click();
    void N4Click();
    void N24Click();
    void N25Click();
    void N46Click();
    void N43Click();
    void N12Click();
    void N11Click();
    void C3Click();
    void ExactFractionsClick();
    // "Копировать" puts the focused tile's matrix on the clipboard as text;
    // "Копировать как LaTeX" its numbers as they are shown, in a pmatrix.
    void CopyMatrixClick();
    void CopyLatexClick();
    // "Сохранить матрицу в файл..." writes the focused tile's matrix as a
    // CSV, TSV, NumPy, Matrix Market, LaTeX or Markdown file.
    void SaveMatrixFileClick();

    // "Файл": "Новый", "Загрузить...", "Подгрузить...", "Сохранить...",
    // "Выход", "Сохранить", and a file from "Последние файлы" (a file that is
    // gone leaves the list with a box).
    void N42Click();
    void N38Click();
    void N41Click();
    void N37Click();
    void N39Click();
    void SaveClick();
    void OpenRecent(const QString& path);

    // Matrix files dropped on the surface become tiles whose top left
    // corners lie at `at` (surface coordinates), one step apart.
    void DropMatrixFiles(const QStringList& paths, QPoint at);

    // The program-wide digit count of the cells, remembered for the next start.
    void SetCellDigits(int digits);

private:
    // The menu item's caption with the focused tile's name: an undo step's name.
    QString ItemStepName(const char* item, const QString& name) const;
    QString ActiveStepName(const char* item) const;
    // Makes the cell that is not a number current and says which one it is.
    void ShowBadCell(TMatrixGrid* grid, const TBadCell& bad);

    TForm1& view_;
    TWorksheetDocument& doc_;
};

#pragma once
// The worksheet window: one MDI child that shows one worksheet document as
// matrix tiles and text labels on a scrollable surface, with a status bar for
// hints. The data lives in the document (TWorksheet); the window builds,
// updates and removes widgets when the document says what changed, maps the
// focus to a tile, and runs the menus.

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "LabelRec.h"
#include "MenuTable.h"
#include "SheetContext.h"
#include "Texts.h"
#include "UndoHistory.h"
#include "Worksheet.h"

class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScrollArea;
class QStatusBar;
class TMatrixGrid;
class TPlatform;
class TPressLabel;
class TSurface;
class TTilePanel;
class TForm1;
struct TInPlaceCommand;
struct TNewTileCommand;
struct TTwoMatrixCommand;
struct TMessageCommand;
struct TFactorsCommand;
struct TStepCommand;
struct TBadCell;
enum class TAnswer;

using TMatrixPicker = std::function<TMatrix*(TForm1& sheet, const QString& prompt)>;

// The string list of a worksheet's labels: each entry is a label's
// text with its panel, in list order.
class TLabelList {
public:
    struct Entry {
        QString String;
        QWidget* Object;
    };
    explicit TLabelList(const TForm1& form) : form_(form) {}

    int Count() const;
    Entry operator[](int i) const;
    int IndexOfObject(const QWidget* object) const;

    TIndexIterator<TLabelList> begin() const { return {*this, 0}; }
    TIndexIterator<TLabelList> end() const { return {*this, Count()}; }

private:
    const TForm1& form_;
};

class TForm1 : public QMainWindow, private TSheetHost {
    Q_OBJECT

    // The document and its history come first: the state fields below refer to them.
    TWorksheet document_;
    TUndoHistory history_;

public:
    // Builds the worksheet, adds it to `area` as a sub-window that deletes
    // itself on closing, runs FormCreate, shows and activates it.
    static TForm1* CreateWorksheet(QMdiArea* area, const QString& path, TPlatform& platform,
                                   TMatrixPicker picker);
    ~TForm1() override;

    using THandler = void (TForm1::*)();
    // The choice of significant digits in the cells.
    struct TCellDigits {
        int Digits;
    };
    // What a menu item runs: a handler, a row of the computation tables, or a digit count.
    using TRun = std::variant<std::monostate, THandler, const TInPlaceCommand*, const TNewTileCommand*,
                              const TTwoMatrixCommand*, const TMessageCommand*, const TFactorsCommand*, TCellDigits,
                              const TStepCommand*>;
    // Where the digit count is remembered.
    static constexpr const char* kCellDigitsSetting = "cellDigits";

    QMenu* FileMenu() const { return N36; }
    TMatrix* PickMatrix(const QString& prompt) override;

    // Components
    QStatusBar* SB = nullptr;
    QMenu* PopupMenu1 = nullptr;   // tile menu, shared by every grid
    QMenu* PopupMenu3 = nullptr;   // worksheet menu
    QMenu* N36 = nullptr;          // MainMenu1's "Файл"

    // State: views of the document's lists and fields.
    TMatrixList MatrixList{document_};
    TLabelList LabelList{*this};
    bool& Modified = document_.Modified;
    TMatrix* PickedMatrix = nullptr;
    QString& FileName = document_.FileName;

    TWorksheet& Document() { return document_; }
    const TWorksheet& Document() const { return document_; }
    TUndoHistory& History() { return history_; }
    TPlatform& Platform() const { return platform_; }
    TSurface* Surface() const { return surface_; }
    QMdiSubWindow* SubWindow() const;
    // A menu item by component name (any of the window's menus), or nullptr.
    QAction* MenuItem(const QString& name) const;
    // The menu item that runs a row of the computation tables, and its
    // component name in the tile menu's table.
    QAction* MenuItemFor(const void* row) const { return rowItems_.value(row); }
    static QString TileMenuItemFor(const void* row);

    // The widgets of tile or label `index`.
    TTilePanel* Tile(int index) const;
    TPressLabel* Label(int index) const;
    // The tile showing this matrix, or nullptr.
    TTilePanel* TileOf(const TMatrix* matrix) const;

    // Window
    void FormCreate();
    void FormActivate();
    void ShowFileName(const QString& text);
    void DisplayHint(const QString& hint);
    void N27Click();
    // Gives the worksheet the focus when no widget of it holds the focus any more.
    void KeepFocus();
    void PopupMenu3Popup();

    // Tiles. `command` names the step that undoes the new tile ("Добавить"
    // when empty).
    void AddMatrixTile(const TMatrix* matrix, const QString& hint, bool forceName, const QString& command = {});
    QPoint CursorToClient(QPoint screen) const override;
    QPoint NewTilePlace(QPoint screen, const TMatrix& matrix) override;
    TMatrixGrid* ActiveGrid() const;
    TTilePanel* ActiveTile() const;
    TMatrix* ActiveMatrix() const;
    // The focused tile's place in MatrixList.
    int ActiveIndex() const;
    QString GetActiveTitle() const;
    static void ClearSelection(TMatrixGrid* grid);
    void N28Click();
    // A press of any button on a tile's panel or name label: the tile
    // follows the mouse until release, then its position is stored.
    void OnlyMove(TTilePanel* panel, QPointF globalPress);
    void Label1MouseDown(TTilePanel* panel, QPointF globalPress);
    void tKeyPress(QChar& key);
    void StringGrid1Exit(TMatrixGrid* grid);
    // The typed cells of the grid into the tile's matrix (edit mode).
    void ReadFromGrid(TMatrixGrid* grid);

    // Tile menu: its two states and the editing commands. The computations
    // are rows of the computation tables, run by the menu.
    void HideItems(std::span<const char* const> names);
    void ShowItems(std::span<const char* const> names);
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
    // "Точные дроби": the focused tile becomes exact or plain.
    void ExactFractionsClick();

    // Text labels
    void AddTextLabel(bool atCursor, const QString& text);
    void AddLabelRecord(const TLabelRec& record);
    QSize LabelSize(const QString& text) const;
    void MoveDel(TPressLabel* label, Qt::MouseButton button, QPointF globalPress);
    void Panel2DblClick(TPressLabel* label);
    void N29Click();

    // Clipboard and dropped files. "Копировать" puts the focused tile's
    // matrix on the clipboard as text; "Матрицу из буфера обмена" pastes into
    // the cells of the focused grid when it is in edit mode, into a new tile
    // otherwise. Matrix text files dropped on the surface become tiles whose
    // top left corners lie at `at` (surface coordinates), one step apart.
    void CopyMatrixClick();
    void PasteMatrixClick();
    // "Копировать как LaTeX": the focused tile's numbers as they are shown, in a pmatrix.
    void CopyLatexClick();
    void DropMatrixFiles(const QStringList& paths, QPoint at);

    // The program-wide digit count of the cells, remembered for the next start.
    void SetCellDigits(int digits);

    // Undo and redo: "Отменить", "Повторить".
    void UndoClick();
    void RedoClick();

    // Runs a user command inside the platform's guard.
    bool Guarded(const std::function<void()>& command) const;

    // Worksheet files: the "Файл" commands, the start-up load and the close
    // question. A save replaces the worksheet file in one step.
    enum class TCloseAction { None, Free };
    // Returns whether the worksheet was saved (false: the dialog was cancelled).
    bool SaveWorksheet();
    // An empty path asks for one; the file's labels and matrices are added.
    // A file that cannot be read throws and adds nothing; a damaged record
    // loses itself and those after it, and its message comes back.
    std::optional<QString> LoadWorksheet(const QString& path);
    // None when the worksheet is not modified and nothing was asked; Yes
    // only when the save completed, so a save left undone counts as Cancel.
    std::optional<TAnswer> AskSave();
    void N42Click();
    void N38Click();
    void N41Click();
    void N37Click();
    void N39Click();
    // "Сохранить": to the worksheet's own file without a dialog when it has
    // one, otherwise as "Сохранить...".
    void SaveClick();
    // A worksheet file from "Последние файлы": loaded as "Загрузить..." loads
    // a chosen one; a file that is gone leaves the list with a box.
    void OpenRecent(const QString& path);
    QStringList RecentFiles() const;
    static constexpr const char* kRecentFilesSetting = "recentFiles";
    static constexpr int kRecentFilesKept = 8;
    // Opens the tile menu on the focused grid, at its current cell, or the
    // worksheet menu: Shift+F10 and the menu key.
    void OpenMenuFromKeyboard();
    void FormShow();
    void FormClose(TCloseAction& action);

signals:
    // The worksheet was saved to its file: its autosaved copy is stale.
    void Saved();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class TLabelList;

    TForm1(TPlatform& platform, TMatrixPicker picker);
    void BuildMenus();
    void BuildTileMenu();
    TMenuItems AddMenu(QMenu* root, std::span<const TMenuRow<TRun>> rows);
    void Run(QAction* item, const TRun& run);
    // Runs `command` in the guard when `item` is triggered and reachable.
    void OnItem(QAction* item, std::function<void()> command);
    bool ItemReachable(const QAction* item) const;
    // The shortcuts of a menu act while `carrier` or a widget inside it has the focus.
    static QList<QAction*> ShortcutsOf(QMenu* menu);
    void EnterEditState();
    void EnterNormalState();
    // Makes the cell that is not a number current and says which one it is.
    void ShowBadCell(TMatrixGrid* grid, const TBadCell& bad);
    // The menu item's caption with the focused tile's name: an undo step's name.
    QString ItemStepName(const char* item, const QString& name) const;
    QString ActiveStepName(const char* item) const;
    void OnFocusChanged(QWidget* old, QWidget* now);
    std::optional<QPoint> CurrentCell(int tile) const override;

    // Answers to the document (Tiles.cpp, Labels.cpp).
    void OnInserted(TItemKind kind, int index);
    void OnRemoved(TItemKind kind, int index);
    void OnChanged(TItemKind kind, int index, TParts parts);
    TTilePanel* NewTile(int index);
    // A grid made for a tile gets the tile menu and the tile keys.
    void WireGrid(TMatrixGrid* grid);
    TPressLabel* NewLabel(int index);
    // A batch of document changes: stacking and the surface's size are put
    // off to one pass at its end.
    void OnBatchStarted();
    void OnBatchFinished();
    void ShowTile(TTilePanel* tile, const TTileRecord& record, TParts parts);
    void ShowLabel(TPressLabel* label, const TLabelRecord& record);
    // Puts an item's widget in the surface's stacking order by its layer.
    void PlaceInStack(QWidget* item, uint64_t layer);
    void EndTileMove(TTilePanel* panel, const TTileRecord& before);
    void UpdateUndoItems();
    // After a whole worksheet was loaded from `path`: its name, a new
    // history, Modified, and the message of a damaged record.
    void TakeLoaded(const QString& path, const std::optional<QString>& damage);
    std::optional<QString> ReadWorksheet(const QString& path, TWorksheet& loaded);
    // The questions before a save: the file changed by another program, and
    // texts the file cannot hold. False when the user keeps the file as it is.
    bool ConfirmSaving(const QString& path);
    bool SaveTo(const QString& path);
    void ReplaceWith(const QString& path);
    void RememberRecent(const QString& path);
    void ShowRecentFiles();
    // The grids and the "Вид" items follow the digit count.
    void ShowCellDigits();
    // A context menu opens at `global`: tiles made by its commands go there.
    void NoteMenuPlace(QPoint global);

    TPlatform& platform_;
    TMatrixPicker picker_;
    TSheetContext context_{document_, history_, platform_, *this};
    QScrollArea* scroll_ = nullptr;
    TSurface* surface_ = nullptr;
    std::vector<TTilePanel*> tiles_;     // by the document's tile index
    std::vector<TPressLabel*> labels_;   // by the document's label index
    TMenuItems menuItems_;
    QHash<const QAction*, QAction*> parentItems_;   // item -> its submenu item
    QHash<const void*, QAction*> rowItems_;          // computation row -> its item
    QList<QAction*> tileShortcuts_;                  // carried by every tile grid
    QActionGroup* digitItems_ = nullptr;
    bool inExitGuard_ = false;
    // The grid that last held the focus inside this worksheet.
    QPointer<TMatrixGrid> lastGrid_;
    bool restackPending_ = false;
    // Where the open context menu was asked for (surface coordinates), and
    // the same for the command it runs: new tiles go there.
    std::optional<QPoint> menuPlace_;
    std::optional<QPoint> commandPlace_;
};

// The long part of a hint: the text after its first "|", or all of it.
QString LongHintPart(const QString& hint);

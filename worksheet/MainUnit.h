#pragma once
// The worksheet window: one MDI child that shows one worksheet document as
// matrix tiles and text labels on a scrollable surface, with a status bar for
// hints. It is a view: the document (TWorksheetDocument) owns the data and
// every change to it; the window builds, updates and removes widgets when the
// document says what changed, maps the focus to a tile, and hands the menus'
// items to the commands (SheetCommands.h), which call the document.

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "LabelRec.h"
#include "MenuTable.h"
#include "SheetCommands.h"
#include "SheetContext.h"
#include "Texts.h"
#include "WorksheetDocument.h"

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

    // The document comes first: the state fields and the commands refer to it.
    TWorksheetDocument doc_;

public:
    // Builds the worksheet, adds it to `area` as a sub-window that deletes
    // itself on closing, runs FormCreate, shows and activates it.
    static TForm1* CreateWorksheet(QMdiArea* area, const QString& path, TPlatform& platform,
                                   TMatrixPicker picker);
    ~TForm1() override;

    using TCellDigits = TSheetCommands::TCellDigits;
    using TRun = TSheetCommands::TRun;
    // Where the digit count is remembered.
    static constexpr const char* kCellDigitsSetting = "cellDigits";

    // Components
    QStatusBar* SB = nullptr;
    QMenu* PopupMenu1 = nullptr;   // tile menu, shared by every grid
    QMenu* PopupMenu3 = nullptr;   // worksheet menu
    QMenu* N36 = nullptr;          // MainMenu1's "Файл"
    QMenu* FileMenu() const { return N36; }
    // The matrix the user picks in the picker for `prompt`, or nullptr.
    TMatrix* PickMatrix(const QString& prompt) override;

    // State: views of the document.
    TMatrixList MatrixList{doc_.Sheet};
    TLabelList LabelList{*this};
    TModifiedFlag Modified{doc_.History};
    TMatrix* PickedMatrix = nullptr;
    const QString& FileName = doc_.File.Name();

    TWorksheetDocument& Doc() { return doc_; }
    TWorksheet& Document() { return doc_.Sheet; }
    const TWorksheet& Document() const { return doc_.Sheet; }
    TUndoHistory& History() { return doc_.History; }
    TSheetCommands& Commands() { return commands_; }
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
    void PopupMenu3Popup();
    // Gives the worksheet the focus when no widget of it holds the focus any more.
    void KeepFocus();
    // Runs a user command inside the platform's guard.
    bool Guarded(const std::function<void()>& command) const;

    // Tiles. `command` names the step that undoes the new tile ("Добавить"
    // when empty).
    void AddMatrixTile(const TMatrix* matrix, const QString& hint, bool forceName, const QString& command = {});
    QPoint CursorToClient(QPoint screen) const override;
    QPoint NewTilePlace(QPoint screen, const TMatrix& matrix) override;
    QPoint RoomNear(QPoint wanted, const TMatrix& matrix) override;
    TMatrixGrid* ActiveGrid() const;
    TTilePanel* ActiveTile() const;
    TMatrix* ActiveMatrix() const;
    // The focused tile's place in MatrixList.
    int ActiveIndex() const;
    QString GetActiveTitle() const;
    static void ClearSelection(TMatrixGrid* grid);
    // A press of any button on a tile's panel or name label: the tile
    // follows the mouse until release, then its position is stored.
    void OnlyMove(TTilePanel* panel, QPointF globalPress);
    void Label1MouseDown(TTilePanel* panel, QPointF globalPress);
    // The grids' key filter (TMatrixGrid::FilterKey) for the focused grid.
    void tKeyPress(QChar& key);
    void StringGrid1Exit(TMatrixGrid* grid);
    // The typed cells of the grid into the tile's matrix (edit mode).
    void ReadFromGrid(TMatrixGrid* grid);
    // The tile menu's two states: the items of a group shown and enabled, or
    // hidden and disabled.
    void HideItems(std::span<const char* const> names);
    void ShowItems(std::span<const char* const> names);

    // Text labels: a stored label, and the label's own mouse handlers.
    void AddLabelRecord(const TLabelRec& record);
    QSize LabelSize(const QString& text) const;
    void MoveDel(TPressLabel* label, Qt::MouseButton button, QPointF globalPress);
    void Panel2DblClick(TPressLabel* label);

    // Worksheet files: the document's own operations (FileCommands.h).
    // Returns whether the worksheet was saved (false: the dialog was cancelled).
    bool SaveWorksheet();
    // Opens `path` into the worksheet as the start-up file does; its damage
    // message comes back.
    std::optional<QString> LoadWorksheet(const QString& path);
    std::optional<TAnswer> AskSave();
    enum class TCloseAction { None, Free };
    void FormShow();
    void FormClose(TCloseAction& action);

    // Opens the tile menu on the focused grid, at its current cell, or the
    // worksheet menu: Shift+F10 and the menu key.
    void OpenMenuFromKeyboard();
    // Tile `index` takes the focus, scrolled into view; `firstCell`: with its
    // first cell current.
    void FocusTile(int index, bool firstCell);
    // After a command made tiles for the user (those from `firstNew` on), the
    // last of them takes the focus with its first cell current, unless a
    // tile is being edited.
    void FocusMadeTile(int firstNew);
    // The next (+1) or previous (-1) tile in reading order takes the focus:
    // «Следующая матрица», «Предыдущая матрица».
    void FocusNextTile(int direction);
    // Where a command's new tiles go: where its context menu opened.
    std::optional<QPoint> CommandPlace() const { return commandPlace_; }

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
    std::optional<QPoint> CurrentCell(int tile) const override;
    QSize TileExtent(const TMatrix& matrix) const override;
    QSize LabelExtent(const QString& text) const override;

    // Menus (WorksheetMenus.cpp, TileMenu.cpp).
    void BuildMenus();
    void BuildTileMenu();
    TMenuItems AddMenu(QMenu* root, std::span<const TMenuRow<TRun>> rows);
    // Runs `command` in the guard when `item` is triggered and reachable.
    void OnItem(QAction* item, std::function<void()> command);
    bool ItemReachable(const QAction* item) const;
    // The shortcuts of a menu act while `carrier` or a widget inside it has the focus.
    static QList<QAction*> ShortcutsOf(QMenu* menu);
    void EnterEditState();
    void EnterNormalState();
    void UpdateUndoItems();
    void ShowRecentFiles();
    // The grids and the "Вид" items follow the digit count.
    void ShowCellDigits();
    // A context menu opens at `global`: tiles made by its commands go there.
    void NoteMenuPlace(QPoint global);
    void OnFocusChanged(QWidget* old, QWidget* now);
    // The caption and its modified mark follow the document.
    void ShowDocumentState();

    // Answers to the document (Tiles.cpp, Labels.cpp).
    void OnInserted(TItemKind kind, int index);
    void OnRemoved(TItemKind kind, int index);
    void OnChanged(TItemKind kind, int index, TParts parts);
    void OnEditBegan(int tile);
    void OnEditEnded(int tile);
    TTilePanel* NewTile(int index);
    // A grid made for a tile gets the tile menu, the tile keys and the typed texts.
    void WireGrid(TTilePanel* tile, TMatrixGrid* grid);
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

    TPlatform& platform_;
    TMatrixPicker picker_;
    TSheetCommands commands_{*this, doc_};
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

// A window's title as its frame shows it: the "[*]" placeholder is the mark
// of a modified worksheet, shown as "*" or not at all.
QString ShownTitle(const QWidget* window);

#pragma once
// The worksheet window: one MDI child holding matrix tiles and text labels
// on a scrollable surface, with a status bar for hints.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "LabelRec.h"
#include "MenuTable.h"
#include "StringList.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMouseEvent;
class QScrollArea;
class QStatusBar;
class TMatrix;
class TMatrixGrid;
class TPlatform;
class TPressLabel;
class TSurface;
class TTilePanel;
class TForm1;
class TUndoHistory;
struct TItemSlot;
struct TLabelState;
struct TTileState;
struct TAnswers;
struct TInPlaceCommand;
struct TNewTileCommand;
struct TTwoMatrixCommand;
enum class TAsk;
enum class TAnswer;

using TMatrixPicker = std::function<TMatrix*(TForm1& sheet, const QString& prompt)>;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the worksheet, adds it to `area` as a sub-window that deletes
    // itself on closing, runs FormCreate, shows and activates it.
    static TForm1* CreateWorksheet(QMdiArea* area, const QString& path, TPlatform& platform,
                                   TMatrixPicker picker);
    ~TForm1() override;

    QMenu* FileMenu() const { return N36; }
    TMatrix* PickMatrix(const QString& prompt);

    // Components
    QStatusBar* SB = nullptr;
    QMenu* PopupMenu1 = nullptr;   // tile menu, shared by every grid
    QMenu* PopupMenu3 = nullptr;   // worksheet menu
    QMenu* N36 = nullptr;          // MainMenu1's "Файл"

    // State
    TStringList<TMatrix> MatrixList;
    TStringList<QWidget> LabelList;   // objects: the label panels
    bool Modified = false;
    TMatrix* PickedMatrix = nullptr;
    QString FileName;

    TPlatform& Platform() const { return platform_; }
    TSurface* Surface() const { return surface_; }
    QMdiSubWindow* SubWindow() const;
    // A menu item by component name (any of the window's menus), or nullptr.
    QAction* MenuItem(const QString& name) const;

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
    QPoint CursorToClient(QPoint screen) const;
    TMatrixGrid* ActiveGrid() const;
    TTilePanel* ActiveTile() const;
    TMatrix* ActiveMatrix() const;
    QString GetActiveTitle() const;
    static void ClearSelection(TMatrixGrid* grid);
    void N28Click();
    // A press of any button on a tile's panel or name label: the tile
    // follows the mouse until release, then its position is stored.
    void OnlyMove(TTilePanel* panel, QPointF globalPress);
    void Label1MouseDown(TTilePanel* panel, QPointF globalPress);
    void tKeyPress(QChar& key);
    void StringGrid1Exit(TMatrixGrid* grid);

    // Tile menu: its two states, the editing commands and the computations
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
    void N5Click();
    void N6Click();
    void C3Click();
    void N51Click();
    void N52Click();
    void RunInPlace(const TInPlaceCommand& command);
    void RunNewTile(const TNewTileCommand& command);
    void RunWithSecond(const TTwoMatrixCommand& command);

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
    void N58Click();
    void N60Click();
    void DropMatrixFiles(const QStringList& paths, QPoint at);

    // Undo and redo (UndoWorksheet.cpp): "Отменить", "Повторить", the
    // history, and the worksheet's side of the recorded steps. A tile or a
    // label is named by its place in MatrixList or LabelList.
    void N62Click();
    void N63Click();
    TUndoHistory& History() const { return *history_; }
    TTilePanel* TileOf(const TMatrix* matrix) const;
    TTileState TileState(int index, bool withItems) const;
    // Puts `state` in and keeps the tile's own in it. A state without items
    // leaves the elements alone, or has `elements` redo them first.
    void SwapTileState(int index, TTileState& state, const std::function<void(TMatrix&)>& elements = {});
    TLabelState LabelState(int index) const;
    void SwapLabelState(int index, TLabelState& state);
    TItemSlot TakeTile(int index);
    void PutTile(TItemSlot& slot);
    TItemSlot TakeLabel(int index);
    void PutLabel(TItemSlot& slot);

    // Runs a user command inside the platform's guard.
    bool Guarded(const std::function<void()>& command) const;

    // Worksheet files: the two section files, the "Файл" commands, the
    // start-up load and the close question. Intermediate files live in a
    // private folder, and a save replaces the worksheet file in one step.
    enum class TCloseAction { None, Free };
    void WriteMatrices(const QString& path);
    void ReadMatrices(const QString& path);
    void WriteLabels(const QString& path);
    void ReadLabels(const QString& path);
    // Returns whether the worksheet was saved (false: the dialog was cancelled).
    bool SaveWorksheet();
    // An empty path asks for one; the file's labels and matrices are added.
    void LoadWorksheet(const QString& path);
    // None when the worksheet is not modified and nothing was asked; Yes
    // only when the save completed, so a save left undone counts as Cancel.
    std::optional<TAnswer> AskSave();
    void N42Click();
    void N38Click();
    void N41Click();
    void N37Click();
    void N39Click();
    void FormShow();
    void FormClose(TCloseAction& action);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    using THandler = void (TForm1::*)();

    TForm1(TPlatform& platform, TMatrixPicker picker);
    void BuildMenus();
    void BuildTileMenu();
    void ConnectComputations();
    TMenuItems AddMenu(QMenu* root, std::span<const TMenuRow<THandler>> rows);
    // Runs `command` in the guard when `item` is triggered and reachable.
    void OnItem(QAction* item, std::function<void()> command);
    bool ItemReachable(const QAction* item) const;
    void EnterEditState();
    void EnterNormalState();
    void Resize(TMatrixGrid* grid);
    void Rename(TTilePanel* tile);
    // The answers a computation asks for; none when a line number is refused.
    std::optional<TAnswers> AskAnswers(TAsk ask, TMatrix& matrix);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void EndTileMove(TTilePanel* panel, const std::optional<TTileState>& before);
    TPressLabel* NewLabelPanel();
    void DeleteMatrices();

    // Recording undo steps (UndoWorksheet.cpp).
    void ConnectUndo();
    void UpdateUndoItems();
    // A step's name: the command without its "..." and the name in «».
    static QString StepName(const QString& command, const QString& name);
    QString ItemStepName(const char* item, const QString& name) const;
    // Runs `change` on the tile of `grid` and records what it changed as one
    // step, also when it ends in an error. Inside an edit, a change that
    // follows a recorded change of the same tile is covered by that one.
    void ChangeTile(TMatrixGrid* grid, const char* item, const std::function<void()>& change);
    // Each records a step when the tile changed and says whether it did.
    bool RecordTileChange(int index, TTileState before, const QString& name);
    bool RecordInPlace(int index, TTileState before, const TInPlaceCommand& command, const TAnswers& answers,
                       const QString& name);
    void RecordLabelChange(int index, const TLabelState& before, const QString& name);
    // Tiles from firstTile and labels from firstLabel on, all just added.
    void RecordAdded(int firstTile, int firstLabel, const QString& name);
    void RecordRemoved(std::vector<TItemSlot> items, const QString& name);
    bool TileMatchesApartFromItems(int index, const TTileState& state) const;
    void PlaceInStack(QWidget* item, int z);
    // A tile's widgets for `matrix`, hidden, with their handlers: nothing is
    // asked and the mouse is not read.
    std::unique_ptr<TTilePanel> NewTile(TMatrix* matrix, const QString& title, const QString& hint);

    TPlatform& platform_;
    TMatrixPicker picker_;
    QScrollArea* scroll_ = nullptr;
    TSurface* surface_ = nullptr;
    TMenuItems menuItems_;
    QHash<const QAction*, QAction*> parentItems_;   // item -> its submenu item
    QList<QAction*> tileShortcuts_;                 // carried by every tile grid
    bool inExitGuard_ = false;
    std::unique_ptr<TUndoHistory> history_;
};

// The file-name part of a path: the text after its last "\", "/" or ":".
QString FileNamePart(const QString& path);

// The long part of a hint: the text after its first "|", or all of it.
QString LongHintPart(const QString& hint);

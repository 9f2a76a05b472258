#pragma once
// The frame window: an MDI area holding the worksheet windows, the window
// menu, and the start-up worksheet.

#include "MainUnit.h"
#include "Platform.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "Autosave.h"

class QAction;
class QMdiArea;
class QMenu;

class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    // `params` are the command-line parameters without the program name.
    explicit TForm3(TPlatform& platform, QStringList params = {}, QWidget* parent = nullptr);
    // The worksheets go first, while the autosave they report to still lives.
    ~TForm3() override;

    TForm1* CreateChildForm(const QString& path);
    void FormShow();
    // Asks every worksheet to close, as "Закрыть все" does; returns whether
    // none is left open, that is whether the frame may close.
    bool FormClose();
    void N2Click();
    void N3Click();
    void N4Click();
    void N12Click();   // in HelpWindow.cpp
    // "Каскадом", "Мозаикой": the worksheets arranged.
    void CascadeClick();
    void TileClick();
    // F10, and Alt with a Latin letter: a menu of the bar opens.
    void OpenFirstMenu();
    void OpenFileMenu();
    void OpenWindowMenu();
    void OpenHelpMenu();

    // Every modified worksheet copied aside now (the timer does it every
    // few minutes), and the copies a crash left offered back.
    void AutosaveNow();
    void OfferRecovery();
    // When autosave cannot work, the status bar says so, once.
    void TellAutosaveTrouble();
    static constexpr int kAutosaveMinutes = 2;
    QString AutosaveFolder() const { return autosave_.Folder(); }
    // The worksheets, oldest first.
    QList<TForm1*> Worksheets() const;

    // Files dropped on the frame (DropOnFrame.cpp): each worksheet opens in a
    // new worksheet window as the start-up file does, the first one in the
    // active worksheet when that is empty and unmodified; other files are
    // refused with one message.
    void OpenDroppedFiles(const QStringList& paths);

    QMdiArea* MdiArea() const { return area_; }
    // The active worksheet window, nullptr when none is open.
    TForm1* ActiveWorksheet() const;
    // MainMenu1's items by component name.
    QAction* MenuItem(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void MergeMenus();
    void OpenMenu(QAction* menu);
    void ShowWindowList();

    TPlatform& platform_;
    const QStringList params_;
    QMdiArea* area_;
    QMenu* mainMenu1_;                 // holds the bar's own menus: "Окно", "Справка"
    QPointer<QAction> mergedFileMenu_;
    bool shown_ = false;
    TAutosave autosave_;
    QTimer autosaveTimer_;
    bool autosaveTroubleTold_ = false;
    QList<QAction*> windowList_;   // the numbered worksheets in "Окно"
};

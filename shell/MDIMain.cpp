#include "MDIMain.h"

#include "AltKeyStyle.h"
#include "JoinParams.h"
#include "MatrListUnit.h"
#include "MenuTable.h"
#include "NumberFormat.h"
#include "PickerItems.h"
#include "Texts.h"
#include "FileCommands.h"
#include "WorksheetFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QLocale>
#include <QShortcut>
#include <QStatusBar>
#include <QWindow>

#include <chrono>

#include <algorithm>

namespace {

using TFrameHandler = void (TForm3::*)();

// MainMenu1. Its menus sit behind the worksheet's "Файл" when menus merge.
// "&" lets Alt and the letter open a menu; the captions show without it.
// Items after a separator are our additions to the designed ones.
const TMenuRow<TFrameHandler> MainMenu1Items[] = {
    {"N1",  nullptr, "&Окно",        "", nullptr},
    {"N2",  "N1",    "Новое окно",   "", &TForm3::N2Click},
    {"N6",  "N1",    "-",            "", nullptr},
    {"N3",  "N1",    "Закрыть",      "", &TForm3::N3Click},
    {"N4",  "N1",    "Закрыть все",  "", &TForm3::N4Click},
    {"ArrangeSeparator", "N1", "-",  "", nullptr},
    {"Cascade", "N1", "Каскадом",    "", &TForm3::CascadeClick},
    {"Tile", "N1",   "Мозаикой",     "", &TForm3::TileClick},
    {"WindowListSeparator", "N1", "-", "", nullptr},
    {"N11", nullptr, "&Справка",     "", nullptr},
    {"N12", "N11",   "Помощь",       "F1", &TForm3::N12Click},
};

// Keys every desktop program answers: the first menu, closing a worksheet,
// and the menus by their English letters, for a Latin keyboard.
struct TFrameKey {
    QKeySequence Keys;
    void (TForm3::*Run)();
};

TForm1* WorksheetOf(QMdiSubWindow* window)
{
    return window ? qobject_cast<TForm1*>(window->widget()) : nullptr;
}

} // namespace

TForm3::~TForm3()
{
    delete area_;
}

TForm3::TForm3(TPlatform& platform, QStringList params, QWidget* parent)
    : QMainWindow(parent), platform_(platform), params_(std::move(params)), autosave_(platform.StateFolder())
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Матрицы"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    move(201, 133);
    resize(753, 557);

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(area_);

    mainMenu1_ = new QMenu(this);
    mainMenu1_->setObjectName(QStringLiteral("MainMenu1"));
    BuildMenu<TFrameHandler>(mainMenu1_, MainMenu1Items, [this](QAction* action, const TFrameHandler& handler) {
        connect(action, &QAction::triggered, this,
                [this, handler] { platform_.Guard([this, handler] { (this->*handler)(); }); });
    });
    menuBar()->addActions(mainMenu1_->actions());
    auto* altKeyStyle = new TAltKeyStyle;
    altKeyStyle->setParent(menuBar());
    menuBar()->setStyle(altKeyStyle);

    // Ctrl+F4 needs nothing here: each worksheet window's own system menu closes it.
    const TFrameKey keys[] = {
        {QKeySequence(Qt::Key_F10), &TForm3::OpenFirstMenu},
        {QKeySequence(Qt::ALT | Qt::Key_F), &TForm3::OpenFileMenu},
        {QKeySequence(Qt::ALT | Qt::Key_W), &TForm3::OpenWindowMenu},
        {QKeySequence(Qt::ALT | Qt::Key_H), &TForm3::OpenHelpMenu},
    };
    for (const TFrameKey& key : keys) {
        auto* shortcut = new QShortcut(key.Keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, run = key.Run] { platform_.Guard([this, run] { (this->*run)(); }); });
    }
    // The numbered list of the open worksheets, read whenever the menu opens.
    connect(MenuItem(QStringLiteral("N1"))->menu(), &QMenu::aboutToShow, this, &TForm3::ShowWindowList);

    connect(area_, &QMdiArea::subWindowActivated, this, [this] { MergeMenus(); });
    // Modified worksheets are copied aside every few minutes.
    autosaveTimer_.setInterval(
        std::chrono::minutes(platform_.Setting(QStringLiteral("autosaveMinutes"), kAutosaveMinutes).toInt()));
    connect(&autosaveTimer_, &QTimer::timeout, this, &TForm3::AutosaveNow);
    autosaveTimer_.start();
    // The cells show as many digits as the user chose last time.
    TCellFormat::Instance().SetDigits(
        platform_.Setting(QString::fromLatin1(TForm1::kCellDigitsSetting), TCellFormat::kDefaultDigits).toInt());
    // Worksheets dragged from a file manager (DropOnFrame.cpp).
    setAcceptDrops(true);
}

QAction* TForm3::MenuItem(const QString& name) const
{
    return mainMenu1_->findChild<QAction*>(name);
}

TForm1* TForm3::ActiveWorksheet() const
{
    return WorksheetOf(area_->currentSubWindow());
}

void TForm3::MergeMenus()
{
    // The current sub-window outlives a moment of lost focus (a modal box),
    // so the bar changes only when the worksheet in front changes.
    TForm1* sheet = ActiveWorksheet();
    QAction* fileMenu = sheet ? sheet->FileMenu()->menuAction() : nullptr;
    if (fileMenu == mergedFileMenu_)
        return;
    if (mergedFileMenu_)
        menuBar()->removeAction(mergedFileMenu_);
    mergedFileMenu_ = fileMenu;
    if (fileMenu)
        menuBar()->insertAction(MenuItem(QStringLiteral("N1")), fileMenu);
}

TForm1* TForm3::CreateChildForm(const QString& path)
{
    TForm1* sheet = TForm1::CreateWorksheet(area_, path, platform_, [this](TForm1& sheet, const QString& prompt) {
        // Tiles that share a name are listed with their size and place.
        return TForm2::PickMatrix(platform_, prompt, PickerItems(sheet.Document()), sheet.PickedMatrix);
    });
    // A worksheet saved, or closed on purpose, needs no autosaved copy.
    connect(sheet, &TForm1::Saved, this, [this, sheet] { autosave_.Forget(sheet); });
    connect(sheet, &QObject::destroyed, this, [this, sheet] { autosave_.Forget(sheet); });
    return sheet;
}

QList<TForm1*> TForm3::Worksheets() const
{
    QList<TForm1*> sheets;
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder))
        if (TForm1* sheet = WorksheetOf(window))
            sheets << sheet;
    return sheets;
}

void TForm3::AutosaveNow()
{
    autosave_.CopyModified(Worksheets());
    TellAutosaveTrouble();
}

void TForm3::TellAutosaveTrouble()
{
    // Said once, where the user looks: the worksheet in front's status bar.
    if (autosave_.Trouble().isEmpty() || autosaveTroubleTold_)
        return;
    if (TForm1* sheet = ActiveWorksheet()) {
        sheet->SB->showMessage(QStringLiteral("Автосохранение выключено: %1.").arg(autosave_.Trouble()));
        autosaveTroubleTold_ = true;
    }
}

void TForm3::OfferRecovery()
{
    QList<TRecoveryCopy> copies = TAutosave::LeftBehind(platform_.StateFolder());
    for (TRecoveryCopy& copy : copies) {
        const QString name = FileNamePart(copy.FileName.isEmpty() ? QStringLiteral("Новый") : copy.FileName);
        // Enter restores: the copy may be the only one of the user's work.
        const TAnswer answer = platform_.Confirm(
            QStringLiteral("Программа закрылась, не сохранив рабочий лист «%1». Его копия сохранена автоматически %2.\n"
                           "Восстановить его?\n\n«Нет» удалит копию, «Отмена» оставит её до следующего запуска.")
                .arg(name, QLocale().toString(copy.Written, QLocale::ShortFormat)),
            QStringLiteral("Восстановление"));
        if (answer == TAnswer::Cancel) {
            TAutosave::Keep(copy);
            continue;
        }
        if (answer == TAnswer::Yes) {
            // Back under its own name, unsaved: the copy is no file of the
            // user's. It is copied aside at once, so that a second crash
            // finds it, and only then does the old copy go.
            TForm1* sheet = CreateChildForm(QString());
            RestoreWorksheet(sheet->Doc().Context, copy.Path, copy.FileName);
            autosave_.CopyNow(sheet);
            if (!autosave_.Trouble().isEmpty()) {
                TAutosave::Keep(copy);
                TellAutosaveTrouble();
                continue;
            }
        }
        TAutosave::Discard(copy);
    }
}

void TForm3::OpenFirstMenu()
{
    if (!menuBar()->actions().isEmpty())
        OpenMenu(menuBar()->actions().constFirst());
}

void TForm3::OpenFileMenu()
{
    if (mergedFileMenu_)
        OpenMenu(mergedFileMenu_);
}

void TForm3::OpenWindowMenu()
{
    OpenMenu(MenuItem(QStringLiteral("N1")));
}

void TForm3::OpenHelpMenu()
{
    OpenMenu(MenuItem(QStringLiteral("N11")));
}

void TForm3::OpenMenu(QAction* menu)
{
    menuBar()->setActiveAction(menu);
}

void TForm3::CascadeClick()
{
    area_->cascadeSubWindows();
}

void TForm3::TileClick()
{
    area_->tileSubWindows();
}

void TForm3::ShowWindowList()
{
    QMenu* menu = MenuItem(QStringLiteral("N1"))->menu();
    for (QAction* item : windowList_)
        menu->removeAction(item);
    qDeleteAll(windowList_);
    windowList_.clear();
    const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
    for (int k = 0; k < windows.size(); ++k) {
        QMdiSubWindow* window = windows[k];
        // The title as the window shows it, its modified mark included.
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(k + 1).arg(ShownTitle(window)), menu);
        item->setCheckable(true);
        item->setChecked(window == area_->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, window] { area_->setActiveSubWindow(window); });
        menu->addAction(item);
        windowList_ << item;
    }
    MenuItem(QStringLiteral("WindowListSeparator"))->setVisible(!windows.isEmpty());
}

void TForm3::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The designed size is the outer one, title bar and borders included.
    if (const QWindow* window = windowHandle()) {
        const QMargins frame = window->frameMargins();
        resize(753 - frame.left() - frame.right(), 557 - frame.top() - frame.bottom());
    }
    platform_.Guard([this] { FormShow(); });
    // What a crash or a kill left unsaved last time.
    platform_.Guard([this] { OfferRecovery(); });
    TellAutosaveTrouble();
}

void TForm3::FormShow()
{
    if (params_.value(0).isEmpty()) {
        CreateChildForm(QString());
        return;
    }
    QString path;
    JoinParams(path, params_);
    CreateChildForm(path);
}

void TForm3::N2Click()
{
    CreateChildForm(QString());
}

void TForm3::N3Click()
{
    if (QMdiSubWindow* window = area_->currentSubWindow())
        window->close();
}

void TForm3::N4Click()
{
    // Qt lists the activation history oldest first: the windows are asked
    // from the least recently used to the active one, in the order they had
    // when the command began (each one is brought to the front to be asked).
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::ActivationHistoryOrder))
        windows << window;
    // A worksheet that stays open (its question answered Cancel) ends the
    // asking: the user meant to keep working.
    for (const QPointer<QMdiSubWindow>& window : windows)
        if (window && !window->isHidden() && !window->close())
            return;
}

void TForm3::closeEvent(QCloseEvent* event)
{
    // A worksheet that stays open (its question answered Cancel, or its save
    // failed) keeps the frame, and the program, going.
    event->setAccepted(FormClose());
}

bool TForm3::FormClose()
{
    MenuItem(QStringLiteral("N4"))->trigger();
    const QList<QMdiSubWindow*> left = area_->subWindowList();
    return std::none_of(left.begin(), left.end(), [](const QMdiSubWindow* window) { return !window->isHidden(); });
}

#include "MDIMain.h"

#include "JoinParams.h"
#include "MatrListUnit.h"
#include "MenuTable.h"
#include "NumberFormat.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace {

using TFrameHandler = void (TForm3::*)();

// MainMenu1. Its menus sit behind the worksheet's "Файл" when menus merge.
const TMenuRow<TFrameHandler> MainMenu1Items[] = {
    {"N1",  nullptr, "Окно",        "", nullptr},
    {"N2",  "N1",    "Новое окно",  "", &TForm3::N2Click},
    {"N6",  "N1",    "-",           "", nullptr},
    {"N3",  "N1",    "Закрыть",     "", &TForm3::N3Click},
    {"N4",  "N1",    "Закрыть все", "", &TForm3::N4Click},
    {"N11", nullptr, "Справка",     "", nullptr},
    {"N12", "N11",   "Помощь",      "", &TForm3::N12Click},
};

TForm1* WorksheetOf(QMdiSubWindow* window)
{
    return window ? qobject_cast<TForm1*>(window->widget()) : nullptr;
}

} // namespace

TForm3::TForm3(TPlatform& platform, QStringList params, QWidget* parent)
    : QMainWindow(parent), platform_(platform), params_(std::move(params))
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

    connect(area_, &QMdiArea::subWindowActivated, this, [this] { MergeMenus(); });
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

void TForm3::CreateChildForm(const QString& path)
{
    TForm1::CreateWorksheet(area_, path, platform_, [this](TForm1& sheet, const QString& prompt) {
        return TForm2::PickMatrix(platform_, prompt, sheet.MatrixList, sheet.PickedMatrix);
    });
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
    // Qt lists the activation history oldest first; the windows are asked
    // from the least recently used to the active one, each position once.
    const auto byRecentUse = [this] {
        QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
        std::reverse(windows.begin(), windows.end());
        return windows;
    };
    const auto n = byRecentUse().size();
    for (auto i = n - 1; i >= 0; --i) {
        const QList<QMdiSubWindow*> windows = byRecentUse();
        if (i < windows.size() && !windows[i]->isHidden())
            windows[i]->close();
    }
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

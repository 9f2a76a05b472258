// The worksheet window as a whole: construction, caption, hints, clearing.
#include "MainUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "Cascade.h"
#include "Matrix.h"
#include "NumberFormat.h"
#include "Platform.h"
#include "PressLabel.h"
#include "Surface.h"
#include "TilePanel.h"
#include "FileCommands.h"
#include "MatrixGrid.h"

QString LongHintPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString ShownTitle(const QWidget* window)
{
    QString title = window->windowTitle();
    title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

int TLabelList::Count() const
{
    return form_.doc_.Sheet.LabelCount();
}

TLabelList::Entry TLabelList::operator[](int i) const
{
    return {form_.doc_.Sheet.Label(i).Text, form_.Label(i)};
}

int TLabelList::IndexOfObject(const QWidget* object) const
{
    const auto& labels = form_.labels_;
    const auto found = std::find(labels.begin(), labels.end(), object);
    return found == labels.end() ? -1 : int(found - labels.begin());
}

TForm1::TForm1(TPlatform& platform, TMatrixPicker picker)
    : doc_(platform, *this), platform_(platform), picker_(std::move(picker))
{
    setWindowTitle(QStringLiteral("Матрицы"));
    resize(696, 480);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Clicking the bare surface leaves the focus where it is.
    scroll_->setFocusPolicy(Qt::NoFocus);
    surface_ = new TSurface(scroll_);
    surface_->setObjectName(QStringLiteral("Surface"));
    // Still, a worksheet brought to the front with no grid focused gives the
    // surface the keys, so that Shift+F10 opens the worksheet menu at once.
    surface_->setFocusPolicy(Qt::TabFocus);
    setCentralWidget(scroll_);

    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setFixedHeight(19);
    SB->setSizeGripEnabled(false);
    setStatusBar(SB);

    BuildMenus();

    connect(&doc_.Sheet, &TWorksheet::BatchStarted, this, &TForm1::OnBatchStarted);
    connect(&doc_.Sheet, &TWorksheet::BatchFinished, this, &TForm1::OnBatchFinished);
    connect(&doc_.Sheet, &TWorksheet::Inserted, this, &TForm1::OnInserted);
    connect(&doc_.Sheet, &TWorksheet::Removed, this, &TForm1::OnRemoved);
    connect(&doc_.Sheet, &TWorksheet::Changed, this, &TForm1::OnChanged);
    connect(&doc_.Edit, &TEditSession::Began, this, &TForm1::OnEditBegan);
    connect(&doc_.Edit, &TEditSession::Ended, this, &TForm1::OnEditEnded);
    connect(&doc_.Edit, &TEditSession::TypedChanged, this, [this](int tile, int col, int row) {
        if (TMatrixGrid* grid = Tile(tile)->ShownGrid())
            grid->Cells()->TypedChanged(col, row);
    });
    connect(&doc_.History, &TUndoHistory::Changed, this, &TForm1::UpdateUndoItems);
    connect(&doc_.History, &TUndoHistory::Changed, this, &TForm1::ShowDocumentState);
    connect(&doc_.History, &TUndoHistory::NotKept, this, [this](const QString& step) {
        SB->showMessage(QStringLiteral("«%1»: это изменение слишком велико для журнала, отменить его нельзя.").arg(step));
    });
    connect(&doc_.File, &TDocumentFile::Changed, this, &TForm1::ShowDocumentState);
    connect(&doc_.File, &TDocumentFile::Saved, this, &TForm1::Saved);
    UpdateUndoItems();
    // The import asks for names: it runs once the file manager has its answer.
    connect(
        surface_, &TSurface::FilesDropped, this,
        [this](const QStringList& files, QPoint at) { Guarded([&] { commands_.DropMatrixFiles(files, at); }); },
        Qt::QueuedConnection);
    connect(qApp, &QApplication::focusChanged, this, &TForm1::OnFocusChanged);
    // The context menus from the keyboard.
    for (const QKeySequence& keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { Guarded([this] { OpenMenuFromKeyboard(); }); });
    }
    connect(&TCellFormat::Instance(), &TCellFormat::Changed, this, &TForm1::ShowCellDigits);
    ShowCellDigits();
}

TForm1::~TForm1()
{
    // Focus changes while the children go must not reach a half-destroyed
    // window, and no widget may outlive the records it shows.
    disconnect(qApp, nullptr, this, nullptr);
    for (TTilePanel* tile : tiles_)
        delete tile;
    for (TPressLabel* label : labels_)
        delete label;
}

TForm1* TForm1::CreateWorksheet(QMdiArea* area, const QString& path, TPlatform& platform, TMatrixPicker picker)
{
    auto* form = new TForm1(platform, std::move(picker));
    form->doc_.File.SetName(path);
    form->FormCreate();

    // The window that opened last, before this one: the cascade goes on from it.
    const QList<QMdiSubWindow*> earlier = area->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    sub->resize(696, 480); // the designed outer size
    if (earlier.isEmpty()) {
        sub->move(0, 0);
    } else {
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
        sub->move(NextCascadePosition(earlier.constLast()->pos(), step, sub->size(), area->viewport()->size()));
    }
    // The worksheet menu's shortcuts act while this worksheet has the focus.
    sub->addActions(ShortcutsOf(form->PopupMenu3));
    // Ctrl+F4 closes a document window everywhere; the window's own close
    // item answers only the platform's key, Ctrl+W on X11.
    const QList<QKeySequence> platformClose = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction* item : sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction*>())
        if (!platformClose.isEmpty() && item->shortcut() == platformClose.constFirst()) {
            QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_F4)};
            for (const QKeySequence& key : platformClose)
                if (!keys.contains(key))
                    keys << key;
            item->setShortcuts(keys);
        }
    connect(area, &QMdiArea::subWindowActivated, form, [form, sub](QMdiSubWindow* active) {
        if (active == sub)
            form->Guarded([form] { form->FormActivate(); });
    });
    sub->show();
    // A large file takes a while to read: the window is there before it.
    sub->repaint();
    // Shown once, right after its creation: the start-up load. An error in it
    // is shown and leaves the window open with whatever was read.
    form->Guarded([form] { form->FormShow(); });
    area->setActiveSubWindow(sub);
    return form;
}

QMdiSubWindow* TForm1::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

TMatrix* TForm1::PickMatrix(const QString& prompt)
{
    PickedMatrix = nullptr;
    return picker_ ? picker_(*this, prompt) : nullptr;
}

bool TForm1::Guarded(const std::function<void()>& command) const
{
    return platform_.Guard(command);
}

void TForm1::FormCreate()
{
    // A new worksheet is as saved; an empty start-up path is "Новый".
    doc_.History.SetClean();
    ShowDocumentState();
}

void TForm1::FormActivate()
{
    ShowDocumentState();
}

void TForm1::ShowFileName(const QString& text)
{
    // "[*]" shows a modified worksheet's mark, the platform's way.
    const QString caption = (text.isEmpty() ? QStringLiteral("Файл не открыт")
                                            : QStringLiteral("Файл - \"") + text + u'"')
                            + QStringLiteral("[*]");
    setWindowTitle(caption);
    if (QMdiSubWindow* sub = SubWindow())
        sub->setWindowTitle(caption);
}

void TForm1::ShowDocumentState()
{
    ShowFileName(FileNamePart(FileName));
    const bool modified = doc_.Modified();
    setWindowModified(modified);
    if (QMdiSubWindow* sub = SubWindow())
        sub->setWindowModified(modified);
}

void TForm1::DisplayHint(const QString& hint)
{
    // The hint arrives whole; the status bar shows its long part taken twice.
    SB->showMessage(LongHintPart(LongHintPart(hint)));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The sub-window closes only when its worksheet agrees; a close whose
    // save fails keeps it open, as Cancel does.
    TCloseAction action = TCloseAction::None;
    Guarded([&] { FormClose(action); });
    event->setAccepted(action == TCloseAction::Free);
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (Guarded([this] { PopupMenu3Popup(); })) {
        NoteMenuPlace(event->globalPos());
        PopupMenu3->popup(event->globalPos());
    }
}

void TForm1::PopupMenu3Popup()
{
    MenuItem(QStringLiteral("N27"))->setEnabled(!doc_.Sheet.IsEmpty());
}

void TForm1::KeepFocus()
{
    // When the focused tile goes, the worksheet takes the focus so that its
    // shortcuts keep working.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

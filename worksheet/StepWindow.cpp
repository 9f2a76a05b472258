#include "StepWindow.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QScreen>
#include <QToolBar>

#include "Platform.h"
#include "StepDocument.h"
#include "SafeFile.h"
#include "StepTexts.h"
#include "WorksheetFile.h"

namespace {

// The solution laid out afresh on `device`'s pages: the window's own
// document keeps its screen layout.
void PrintOn(std::shared_ptr<const TStepSolution> solution, QPagedPaintDevice& device)
{
    StepDocument(std::move(solution))->print(&device);
}

} // namespace

std::unique_ptr<QMimeData> StepSolutionMime(const TStepSolution& solution)
{
    auto data = std::make_unique<QMimeData>();
    data->setHtml(QString::fromStdString(StepSolutionHtml(solution)));
    data->setText(QString::fromStdString(StepSolutionPlainText(solution)));
    data->setData(QString::fromLatin1(kTexMime), QByteArray::fromStdString(StepSolutionLatex(solution)));
    return data;
}

QByteArray StepSolutionPdf(std::shared_ptr<const TStepSolution> solution)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setTitle(QString::fromStdString(solution->Title));
        writer.setCreator(QStringLiteral("Матрицы"));
        PrintOn(std::move(solution), writer);
    }   // the writer finishes the file when it goes
    return bytes;
}

TStepWindow::TStepWindow(TStepSolution solution, TPlatform& platform, QWidget* owner)
    : QMainWindow(owner, Qt::Window),
      solution_(std::make_shared<const TStepSolution>(std::move(solution))),
      platform_(platform)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("StepWindow"));
    setWindowTitle(QString::fromStdString(solution_->Title));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("StepText"));
    browser_->setOpenLinks(false);
    // The browser owns the document it shows.
    std::unique_ptr<QTextDocument> document = StepDocument(solution_);
    document->setParent(browser_);
    browser_->setDocument(document.release());
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QStringLiteral("Решение"));
    bar->setObjectName(QStringLiteral("StepCommands"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(AddCommand("StepCopy", QStringLiteral("Копировать"), &TStepWindow::CopyClick));
    bar->addAction(AddCommand("StepSavePdf", QStringLiteral("Сохранить в PDF..."), &TStepWindow::SavePdfClick));
    QAction* print = AddCommand("StepPrint", QStringLiteral("Печать..."), &TStepWindow::PrintClick);
    print->setShortcut(QKeySequence::Print);
    bar->addAction(print);

    // Room for a 10 x 20 augmented matrix beside its step's words.
    resize(820, 640);
}

QAction* TStepWindow::AddCommand(const char* name, const QString& caption, void (TStepWindow::*command)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // A tool button drops a caption's "...", which says that a dialog follows.
    action->setIconText(caption);
    // An error ends the command in the application's box, never crossing the event loop.
    connect(action, &QAction::triggered, this, [this, command] { platform_.Guard([this, command] { (this->*command)(); }); });
    return action;
}

TStepWindow* TStepWindow::Open(TStepSolution solution, TPlatform& platform, QWidget* owner)
{
    auto* window = new TStepWindow(std::move(solution), platform, owner);
    // Wholly on the screen of its worksheet, however low that sits.
    if (const QScreen* screen = owner ? owner->screen() : nullptr) {
        const QRect room = screen->availableGeometry();
        window->resize(window->size().boundedTo(room.size() - QSize(40, 80)));
        const QRect frame(room.center() - QPoint(window->width() / 2, window->height() / 2), window->size());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TStepWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc closes it, as it closes the help: a window one only reads.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TStepWindow::CopyClick()
{
    std::unique_ptr<QMimeData> data;
    {
        TBusy busy(platform_);
        data = StepSolutionMime(*solution_);
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TStepWindow::SavePdfClick()
{
    const std::optional<QString> path = platform_.SaveFileName(QStringLiteral("Документы PDF|*.pdf"), QStringLiteral(".pdf"));
    if (!path)
        return;
    QByteArray bytes;
    {
        TBusy busy(platform_);
        bytes = StepSolutionPdf(solution_);
    }
    // As a worksheet is saved: the old file stays until the new one is whole.
    ReplaceFileSafely(*path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

void TStepWindow::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (platform_.ExecDialog(dialog) != QDialog::Accepted)
        return;
    TBusy busy(platform_);
    PrintOn(solution_, printer);
}

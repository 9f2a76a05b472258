#include "HelpWindow.h"

#include "MDIMain.h"
#include "Matrix.h"
#include "Spectrum.h"
#include "StepSolutions.h"

#include <QKeyEvent>
#include <QTextDocument>
#include <QUrl>

THelpWindow::THelpWindow(QWidget* owner)
    : QTextBrowser(owner)
{
    // A window of its own that stays with the frame: closed with it, and
    // merely hidden by its close box so that reopening keeps the place read.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Матрицы — помощь"));
    setOpenExternalLinks(false);
    setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
    resize(680, 620);
}

QVariant THelpWindow::loadResource(int type, const QUrl& name)
{
    const QVariant resource = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource)
        return resource;
    // The text names the engine's size limits; they come from the engine
    // itself, so the help cannot tell a different story.
    QString html = QString::fromUtf8(resource.toByteArray());
    html.replace(QStringLiteral("@DETERMINANT_LIMIT@"), QString::number(kExpansionDeterminantLimit));
    html.replace(QStringLiteral("@INVERSE_LIMIT@"), QString::number(kExpansionInverseLimit));
    html.replace(QStringLiteral("@MAX_ROWS@"), QString::number(kMaxRows));
    html.replace(QStringLiteral("@MAX_COLUMNS@"), QString::number(kMaxColumns));
    html.replace(QStringLiteral("@MAX_EMPTY@"), QString::number(kMaxEmptyLines));
    html.replace(QStringLiteral("@STEP_LIMIT@"), QString::number(kMaxStepSize));
    html.replace(QStringLiteral("@STEP_EXPANSION_LIMIT@"), QString::number(kMaxExpansionStepSize));
    html.replace(QStringLiteral("@EXACT_SPECTRUM_LIMIT@"), QString::number(kMaxExactSpectrumSize));
    return html;
}

void THelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

THelpWindow* THelpWindow::Open(QWidget* owner)
{
    auto* window = owner->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new THelpWindow(owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// "Справка" / "Помощь".
void TForm3::N12Click()
{
    THelpWindow::Open(this);
}

#pragma once
// The window of one step-by-step solution: the solution's document
// (StepDocument.h) in a text browser, and the ways to take it away — the
// clipboard as HTML, plain text and LaTeX (StepTexts.h), a PDF file, the
// printer.
// Not modal: the user keeps it open beside the worksheet while working, and
// each solution gets a window of its own.

#include <QMainWindow>

#include <memory>

#include "StepSolutions.h"

class QAction;
class QKeyEvent;
class QMimeData;
class QTextBrowser;
class TPlatform;

class TStepWindow : public QMainWindow {
    Q_OBJECT
public:
    // Makes, shows and raises the window of `solution`. It belongs to
    // `owner` (the worksheet), closes with it and deletes itself when closed.
    static TStepWindow* Open(TStepSolution solution, TPlatform& platform, QWidget* owner);

    const TStepSolution& Solution() const { return *solution_; }
    QTextBrowser* Browser() const { return browser_; }

    // "Копировать", "Сохранить в PDF...", "Печать...".
    void CopyClick();
    void SavePdfClick();
    void PrintClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TStepWindow(TStepSolution solution, TPlatform& platform, QWidget* owner);
    QAction* AddCommand(const char* name, const QString& caption, void (TStepWindow::*command)());

    std::shared_ptr<const TStepSolution> solution_;
    TPlatform& platform_;
    QTextBrowser* browser_ = nullptr;
};

// LaTeX on the clipboard: its own type beside the plain text.
inline constexpr const char* kTexMime = "text/x-tex";

// The clipboard's data of a solution: text/html, text/plain and text/x-tex.
std::unique_ptr<QMimeData> StepSolutionMime(const TStepSolution& solution);
// The solution's document (StepDocument.h) as a PDF on A4, its text as text.
QByteArray StepSolutionPdf(std::shared_ptr<const TStepSolution> solution);

#pragma once
// The help window: the program's help text in a window of its own beside the
// frame. Not modal, so the user can keep it open while working.

#include <QTextBrowser>

class THelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // Shows the help window belonging to `owner` and brings it to the front,
    // making it the first time; there is never more than one per owner.
    static THelpWindow* Open(QWidget* owner);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    // Esc closes it, as it closes any window one only reads.
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit THelpWindow(QWidget* owner);
};

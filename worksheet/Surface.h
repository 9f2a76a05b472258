#pragma once
// The worksheet's surface inside a scroll area: it grows to cover every tile
// and label on it, so scroll bars appear when one lies beyond the visible part.
// It takes matrix files (text, CSV, TSV, NumPy, Matrix Market) dropped on
// it; any other drag goes on to the frame around the worksheet.

#include <QPoint>
#include <QWidget>

class QScrollArea;
class TMatrixGrid;

// Where a widget may stand: a stored position beyond what a widget can reach
// (a file may say anything) shows at the edge of that reach, and the record
// keeps its own.
QPoint ShownPosition(QPoint stored);

class TSurface : public QWidget {
    Q_OBJECT
public:
    explicit TSurface(QScrollArea* area);

    // The tile and label panels on the surface, in creation order; a hidden
    // one is on its way out.
    QList<QWidget*> Items() const;
    // Every panel, those on their way out included.
    QList<QWidget*> AllItems() const;

    // The hidden grid that paints the cells of light tiles (TilePanel.h).
    TMatrixGrid* CellStamp();

    // While many items come and go at once, the surface grows once, when
    // the hold ends.
    void HoldFit(bool hold);

signals:
    // Matrix files dropped at `at` (surface coordinates).
    void FilesDropped(const QStringList& files, QPoint at);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Fit();

    QScrollArea* area_;
    TMatrixGrid* stamp_ = nullptr;
    bool fitHeld_ = false;
};

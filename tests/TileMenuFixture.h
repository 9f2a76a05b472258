#pragma once
// A worksheet with tiles whose menu commands are driven as a user would:
// through the tile menu's actions or shortcuts, with the grid focused. The
// picker answers with the matrix named in PickName (none when empty).

#include <QAction>

#include "GridIO.h"
#include "MatrixGrid.h"
#include "TilePanel.h"
#include "WorksheetFixture.h"

class TTileMenuFixture : public TWorksheetFixture {
public:
    bool Open()
    {
        PickName.clear();
        PickerPrompts.clear();
        platform.InstallEngineMessageHandler();
        return TWorksheetFixture::Open(QString(), [this](TForm1& sheet, const QString& prompt) -> TMatrix* {
            PickerPrompts << prompt;
            for (const auto& entry : sheet.MatrixList)
                if (entry.String == PickName)
                    return entry.Object;
            return nullptr;
        });
    }

    // Adds a tile for `m` at `at` (no prompt: it has a name) and focuses its grid.
    TTilePanel* AddFocused(TMatrix m, QPoint at = {10, 10})
    {
        TTilePanel* tile = Add(std::move(m), at);
        Focus(tile->Grid());
        return tile;
    }
    TTilePanel* Add(TMatrix m, QPoint at = {10, 10})
    {
        m.Data.Left = at.x();
        m.Data.Top = at.y();
        sheet->AddMatrixTile(&m, QString(), false);
        return sheet->Tile(sheet->MatrixList.Count() - 1);
    }
    TTilePanel* TileOf(const TMatrix* m) const { return sheet->TileOf(m); }
    static void Focus(QWidget* w)
    {
        w->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w);
    }
    void Trigger(const char* item) { sheet->MenuItem(QString::fromLatin1(item))->trigger(); }

    // After a test: no scripted answer left unused, no other problem, and no
    // busy sign left on.
    void VerifyNothingLeft() const
    {
        QVERIFY2(platform.Problems().isEmpty(), qPrintable(platform.Problems()));
        QCOMPARE(platform.BusyDepth(), 0);
    }

    // Elements column after column.
    static QList<double> Elements(const TMatrix& m)
    {
        QList<double> values;
        for (int i = 0; i < m.Data.ColCount; ++i)
            for (int j = 0; j < m.Data.RowCount; ++j)
                values << m.Data.Items[i][j];
        return values;
    }
    // What the grid shows, column after column.
    static QStringList Texts(const TMatrixGrid* g)
    {
        QStringList texts;
        for (int i = 0; i < g->ColCount(); ++i)
            for (int j = 0; j < g->RowCount(); ++j)
                texts << g->Cells()->CellText(i, j);
        return texts;
    }
    static QStringList TextsOf(const QList<double>& values)
    {
        QStringList texts;
        for (double v : values)
            texts << CellText(v);
        return texts;
    }

    QString PickName;
    QStringList PickerPrompts;
};

#pragma once
// A worksheet in a bare MDI area on the offscreen platform, with every
// prompt answered by the scripted platform.

#include <QApplication>
#include <QLocale>
#include <QMdiArea>
#include <QtTest>

#include <memory>

#include "Errors.h"
#include "MainUnit.h"
#include "Matrix.h"
#include "NumberFormat.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TileRecords.h"

class TTilePanel;

class TWorksheetFixture {
public:
    // Russian settings unless a test says otherwise: the comma separates decimals.
    static void UseRussianNumbers() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    bool Open(const QString& path = QString(), TMatrixPicker picker = {})
    {
        UseRussianNumbers();
        TCellFormat::Instance().SetDigits(TCellFormat::kDefaultDigits);
        platform.ClearLog();
        platform.SetCursorPos(QPoint());
        area = std::make_unique<QMdiArea>();
        area->resize(800, 600);
        area->show();
        area->activateWindow();
        if (!QTest::qWaitForWindowActive(area.get()))
            return false;
        sheet = TForm1::CreateWorksheet(area.get(), path, platform, std::move(picker));
        sheet->parentWidget()->resize(700, 500);
        return sheet != nullptr;
    }

    // Closes everything; true when no window is left behind.
    bool Close()
    {
        area.reset();
        sheet = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QApplication::topLevelWidgets().isEmpty();
    }

    // A matrix named `name` with the given columns of elements.
    static TMatrix Make(const QString& name, int cols, int rows, const QList<double>& values = {})
    {
        TMatrix m;
        m.SetSize(cols, rows);
        for (int k = 0; k < values.size(); ++k)
            m.SetElement(k / rows + 1, k % rows + 1, values[k]);
        m.Data.Name = name.toStdString();
        return m;
    }

    // A tile's matrix in the document, for changing it behind the menus' back.
    TMatrix& MatrixOf(const TTilePanel* tile) const { return *sheet->MatrixList[IndexOf(tile)].Object; }
    int IndexOf(const TTilePanel* tile) const
    {
        for (int i = 0; i < sheet->MatrixList.Count(); ++i)
            if (sheet->Tile(i) == tile)
                return i;
        return -1;
    }

    // A tile as its file record holds it (the name, the comment and the
    // position a save writes), by the tile's matrix.
    TMatrixRecordOut Stored(const TMatrix* matrix) const
    {
        return FileRecordOf(sheet->Document().Tile(sheet->Document().IndexOfMatrix(matrix)));
    }

    // Whether a box shows `text`: as it is (an engine's message), or inside
    // the sentence that explains a run-time error (ErrorTexts.h).
    static bool Says(const QString& shown, const QString& text) { return shown.contains(text); }

    // A screen point that lies at `p` on the worksheet's surface.
    QPoint ScreenAt(QPoint p) const { return sheet->Surface()->mapToGlobal(p); }

    ScriptedPlatform platform;
    std::unique_ptr<QMdiArea> area;
    TForm1* sheet = nullptr;
};

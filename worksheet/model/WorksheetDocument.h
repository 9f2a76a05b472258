#pragma once
// The whole of one worksheet's document: its records, their history with the
// saved state, its file, and the edit in progress, bound to the modal
// services and to the view that shows them (the host). The window owns one
// and calls it; every change to a worksheet goes through here.

#include "DocumentFile.h"
#include "EditSession.h"
#include "SheetContext.h"
#include "UndoHistory.h"
#include "Worksheet.h"

class TWorksheetDocument {
public:
    TWorksheetDocument(TPlatform& platform, TSheetHost& host)
        : Context{Sheet, History, platform, host, File}, Edit(Context)
    {
    }
    TWorksheetDocument(const TWorksheetDocument&) = delete;
    TWorksheetDocument& operator=(const TWorksheetDocument&) = delete;

    TWorksheet Sheet;
    TUndoHistory History;
    TDocumentFile File;
    TSheetContext Context;
    TEditSession Edit;

    // Whether the worksheet differs from what was last saved or loaded.
    bool Modified() const { return !History.IsClean(); }
};

// `Modified` as the worksheet's state reads it: derived from the history's
// saved state, never written as a flag. Setting it says what the worksheet
// is now: true touches it, false takes it as saved.
class TModifiedFlag {
public:
    explicit TModifiedFlag(TUndoHistory& history) : history_(history) {}
    operator bool() const { return !history_.IsClean(); }
    TModifiedFlag& operator=(bool modified)
    {
        if (modified)
            history_.MarkTouched();
        else
            history_.SetClean();
        return *this;
    }

private:
    TUndoHistory& history_;
};
